#include "shell/gtk/web_view_gtk.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/known_folders.h"
#include "shell/app_origin.h"
#include "shell/gtk/asset_scheme_gtk.h"

namespace qm::shell {

namespace {

// A certificate that cannot be read fails the start: the page would otherwise meet only
// refused connections, with no word of why.
Result<void> trust_certificates(WebKitWebContext* web_context, const std::vector<HostCertificate>& certificates) {
    for (const auto& trusted : certificates) {
        GError* error = nullptr;
        auto certificate = GRef<GTlsCertificate>::adopt(
            g_tls_certificate_new_from_pem(trusted.pem.data(), static_cast<gssize>(trusted.pem.size()), &error));
        if (!certificate) {
            std::string reason = error != nullptr ? error->message : "no certificate";
            g_clear_error(&error);
            return make_error("the certificate trusted for " + trusted.host + " cannot be read: " + reason);
        }
        webkit_web_context_allow_tls_certificate_for_host(web_context, certificate.get(), trusted.host.c_str());
    }
    return {};
}

// Scrolling an overflow box on the compositor's thread gives the box a layer of its own, and
// without a GPU every frame of the window (each snowflake step, each twinkle of the lights)
// then composites that box's whole scrolled content again in software: several times the cost
// of the frame itself. Scrolled on the page's thread, the box looks and scrolls the same.
void scroll_overflow_on_page_thread(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), "AsyncOverflowScrolling") == 0) {
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
        }
    }
    webkit_feature_list_unref(features);
}

}  // namespace

Result<GRef<WebKitWebContext>> make_web_context(std::weak_ptr<AppHandle::Core> core) {
    auto owner = core.lock();
    const std::string& identifier = owner->config->identifier;
    QM_TRY(auto data, platform::data_dir());
    QM_TRY(auto cache, platform::cache_dir());
    std::string data_dir = (data / identifier / "webview").string();
    std::string cache_dir = (cache / identifier / "webview").string();
    GRef<WebKitWebsiteDataManager> manager = GRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
    auto web_context = GRef<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    QM_TRY_VOID(trust_certificates(web_context.get(), owner->config->trusted_certificates));
    register_asset_scheme(web_context.get(), std::move(core));
    return web_context;
}

WebView::WebView(WebKitWebContext* web_context, WebKitUserContentManager* content, const WindowConfig& config,
                 Driver driver, std::function<void()> closed, std::function<void(std::string_view)> refused)
    : on_close_(std::move(closed)), on_refused_(std::move(refused)) {
    GRef<WebKitSettings> settings = GRef<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), config.devtools ? TRUE : FALSE);
    webkit_settings_set_enable_javascript(settings.get(), TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
    scroll_overflow_on_page_thread(settings.get());

    // Sinking the floating reference makes it ours; the window adds its own when it takes the view.
    view_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content, "settings", settings.get(),
        "is-controlled-by-automation", driver == Driver::WebDriver ? TRUE : FALSE, nullptr))));
    GtkWidget* widget = GTK_WIDGET(view_.get());

    // Files dropped on the window would make the view navigate to them.
    gtk_drag_dest_unset(widget);
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);

    decide_policy_ = SignalConnection(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
    create_ = SignalConnection(view_.get(), "create", G_CALLBACK(on_create), this);
    context_menu_ = SignalConnection(view_.get(), "context-menu", G_CALLBACK(on_context_menu), this);
    button_press_ = SignalConnection(view_.get(), "button-press-event", G_CALLBACK(on_button_press), this);
    close_ = SignalConnection(view_.get(), "close", G_CALLBACK(on_close), this);
}

WebView::~WebView() {
    decide_policy_.disconnect();
    create_.disconnect();
    context_menu_.disconnect();
    button_press_.disconnect();
    close_.disconnect();
}

gboolean WebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Only the launcher's own pages may be shown; external links go through the launcher.
    if (uri == nullptr || !is_app_origin(uri)) {
        webkit_policy_decision_ignore(decision);
        static_cast<WebView*>(self)->on_refused_(uri != nullptr ? uri : "");
        return TRUE;
    }
    return FALSE;
}

GtkWidget* WebView::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

gboolean WebView::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    // Keep the editing entries (copy, paste); drop navigation and inspection, which would take
    // the launcher off its page or into developer tools.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* item = items; item != nullptr; item = item->next) {
        auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
        switch (webkit_context_menu_item_get_stock_action(entry)) {
            case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
            case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
            case WEBKIT_CONTEXT_MENU_ACTION_STOP:
            case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
            case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
                webkit_context_menu_remove(menu, entry);
                break;
            default:
                break;
        }
    }
    g_list_free(items);
    // A menu left with nothing but separators is not worth showing.
    bool useful = false;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
        useful = useful || !webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(item->data));
    }
    return useful ? FALSE : TRUE;
}

gboolean WebView::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
        static_cast<WebView*>(self)->last_press_ = {event->button, static_cast<gint>(event->x_root),
                                                    static_cast<gint>(event->y_root), event->time};
    }
    return FALSE;
}

void WebView::on_close(WebKitWebView*, gpointer self) {
    if (auto& close = static_cast<WebView*>(self)->on_close_) close();
}

}  // namespace qm::shell
