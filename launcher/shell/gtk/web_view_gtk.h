// The web view and the web context it runs in: persistent storage, the app scheme, and the
// locks that keep the page on the app origin.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string_view>

#include "shell/app_core.h"
#include "shell/gtk/g_ref.h"
#include "shell/gtk/main_window_gtk.h"

namespace qm::shell {

// Who drives the view: a person, or a WebDriver session that started the launcher.
enum class Driver { Person, WebDriver };

// A context whose local storage and cache live in the user's folders under the identifier,
// so they survive a restart; with the app scheme registered and the configuration's extra
// certificates trusted for their hosts.
Result<GRef<WebKitWebContext>> make_web_context(std::weak_ptr<AppHandle::Core> core);

class WebView {
public:
    // on_close runs when the page or a WebDriver session asks to close the view; on_refused
    // with the address of each navigation the view refused.
    WebView(WebKitWebContext* web_context, WebKitUserContentManager* content, const WindowConfig& config, Driver driver,
            std::function<void()> on_close, std::function<void(std::string_view)> on_refused);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    WebKitWebView* gtk() const { return view_.get(); }
    const ButtonPress& last_press() const { return last_press_; }

private:
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer);
    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer);
    static gboolean on_button_press(GtkWidget*, GdkEventButton*, gpointer self);
    static void on_close(WebKitWebView*, gpointer self);

    GRef<WebKitWebView> view_;
    ButtonPress last_press_;
    std::function<void()> on_close_;
    std::function<void(std::string_view)> on_refused_;
    SignalConnection decide_policy_;
    SignalConnection create_;
    SignalConnection context_menu_;
    SignalConnection button_press_;
    SignalConnection close_;
};

}  // namespace qm::shell
