// Owners for GLib, GObject and WebKit handles. A GRef says at its creation whether it adopts the
// caller's reference or adds one of its own, and drops it when it goes.
#pragma once

#include <glib-object.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <utility>

namespace qm::shell {

template <typename T>
struct GRefTraits {
    static void ref(T* handle) { g_object_ref(handle); }
    static void unref(T* handle) { g_object_unref(handle); }
};

template <>
struct GRefTraits<WebKitScriptMessageReply> {
    static void ref(WebKitScriptMessageReply* handle) { webkit_script_message_reply_ref(handle); }
    static void unref(WebKitScriptMessageReply* handle) { webkit_script_message_reply_unref(handle); }
};

template <>
struct GRefTraits<WebKitUserScript> {
    static void ref(WebKitUserScript* handle) { webkit_user_script_ref(handle); }
    static void unref(WebKitUserScript* handle) { webkit_user_script_unref(handle); }
};

template <>
struct GRefTraits<WebKitApplicationInfo> {
    static void ref(WebKitApplicationInfo* handle) { webkit_application_info_ref(handle); }
    static void unref(WebKitApplicationInfo* handle) { webkit_application_info_unref(handle); }
};

template <>
struct GRefTraits<GBytes> {
    static void ref(GBytes* handle) { g_bytes_ref(handle); }
    static void unref(GBytes* handle) { g_bytes_unref(handle); }
};

template <>
struct GRefTraits<GUri> {
    static void ref(GUri* handle) { g_uri_ref(handle); }
    static void unref(GUri* handle) { g_uri_unref(handle); }
};

template <typename T>
class GRef {
public:
    GRef() = default;
    // Takes over a reference the caller owns (a "transfer full" return value).
    static GRef adopt(T* handle) { return GRef(handle); }
    // Keeps a handle that someone else owns alive for as long as this GRef lives.
    static GRef add_ref(T* handle) {
        if (handle != nullptr) GRefTraits<T>::ref(handle);
        return GRef(handle);
    }

    GRef(GRef&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GRef& operator=(GRef&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    ~GRef() { reset(); }

    T* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr) GRefTraits<T>::unref(std::exchange(handle_, nullptr));
    }
    // Gives the reference up without dropping it: for a handle kept until the process ends.
    [[nodiscard]] T* release() { return std::exchange(handle_, nullptr); }

private:
    explicit GRef(T* handle) : handle_(handle) {}
    T* handle_ = nullptr;
};

// A signal handler that is disconnected when this goes, before the instance it is connected to
// can go (it holds a reference to that instance).
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
        : instance_(GRef<GObject>::add_ref(G_OBJECT(instance))),
          id_(g_signal_connect(instance, signal, callback, data)) {}
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::move(other.instance_)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            instance_ = std::move(other.instance_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    ~SignalConnection() { disconnect(); }

    void disconnect() {
        if (id_ != 0 && instance_) g_signal_handler_disconnect(instance_.get(), id_);
        id_ = 0;
        instance_.reset();
    }

private:
    GRef<GObject> instance_;
    gulong id_ = 0;
};

}  // namespace qm::shell
