#include "shell/gtk/ipc_host_gtk.h"

#include <memory>

#include "shell/gtk/main_thread_gtk.h"
#include "shell/page_script.h"
#include "shell/responder_sink.h"

namespace qm::shell {

namespace {

// Answers through the web view's reply object, as text. The engine reads a reply value with
// its shared script context of the moment, which it makes anew once it has been idle for some
// ten seconds: a value made in the context the message came with, for an answer given later,
// then belongs to another script engine, and reading it there crashes the process in the
// engine's string code. The reply's error text needs no script value; the page script knows
// an answer by its form (page_script.cpp). The reply object belongs to the main thread: it is
// answered and let go there only, whichever thread answers.
class ReplySink final : public Responder::Sink {
public:
    explicit ReplySink(WebKitScriptMessageReply* reply) : reply_(GRef<WebKitScriptMessageReply>::add_ref(reply)) {}

    void resolved(std::string json_text) override { send("{\"ok\":true,\"value\":" + json_text + "}"); }
    void rejected(std::string text) override {
        nlohmann::json envelope{{"ok", false}, {"error", std::move(text)}};
        send(envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

private:
    // A Responder answers once, so the reply object leaves with the first answer.
    void send(std::string envelope) {
        on_main_thread([reply = std::move(reply_), envelope = std::move(envelope)] {
            webkit_script_message_reply_return_error_message(reply.get(), envelope.c_str());
        });
    }

    GRef<WebKitScriptMessageReply> reply_;
};

GRef<WebKitUserScript> top_frame_script(std::string_view source) {
    return GRef<WebKitUserScript>::adopt(
        webkit_user_script_new(std::string(source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
}

}  // namespace

IpcHost::IpcHost(const std::string& page_script, std::span<const std::string_view> extra_scripts, CallGate gate)
    : content_(GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())), gate_(std::move(gate)) {
    for (auto script : extra_scripts)
        webkit_user_content_manager_add_script(content_.get(), top_frame_script(script).get());
    webkit_user_content_manager_add_script(content_.get(), top_frame_script(page_script).get());
    std::string handler(kMessageHandlerName);
    message_signal_ = SignalConnection(content_.get(), ("script-message-with-reply-received::" + handler).c_str(),
                                       G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), handler.c_str(), nullptr);
}

IpcHost::~IpcHost() {
    message_signal_.disconnect();
    webkit_user_content_manager_unregister_script_message_handler(content_.get(),
                                                                  std::string(kMessageHandlerName).c_str());
}

gboolean IpcHost::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self) {
    auto* host = static_cast<IpcHost*>(self);
    auto sink = std::make_shared<ReplySink>(reply);
    nlohmann::json message;
    if (jsc_value_is_object(value)) {
        g_autofree char* text = jsc_value_to_json(value, 0);
        if (text != nullptr) message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    }
    const char* uri = host->view_ != nullptr ? webkit_web_view_get_uri(host->view_) : nullptr;
    host->gate_.route(uri != nullptr ? uri : "", message, Responder(std::move(sink)));
    return TRUE;
}

void deliver_event(WebKitWebView* view, const PendingEvent& event) {
    // GVariant strings must be UTF-8; the payload is dumped that way, the name is checked here.
    if (!g_utf8_validate(event.name.data(), static_cast<gssize>(event.name.size()), nullptr)) return;
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "event", "s", event.name.c_str());
    g_variant_dict_insert(&arguments, "payload", "s", event.payload_json.c_str());
    std::string_view body = event_delivery_body();
    webkit_web_view_call_async_javascript_function(
        view, body.data(), static_cast<gssize>(body.size()), g_variant_dict_end(&arguments), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            g_autoptr(GError) error = nullptr;
            // A page that is gone or loading has no listeners to miss the event, so a failure
            // needs no handling.
            GRef<JSCValue>::adopt(
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
        },
        nullptr);
}

}  // namespace qm::shell
