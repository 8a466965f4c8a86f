/*
 * Answers the web view's requests for the app scheme out of the in-memory asset table.
 * Registration hands WebKit a heap-allocated weak pointer to the core; each request locks it,
 * checks the host, maps the path to an asset, decodes it and passes the body to one shared
 * function that builds the response. Errors go through that same function, so a request is
 * finished exactly once whichever way it turns out.
 */
#include "shell/gtk/asset_scheme_gtk.h"

#include <string>

#include "shell/app_origin.h"
#include "shell/gtk/g_ref.h"

namespace qm::shell {

namespace {

void finish(WebKitURISchemeRequest* request, guint status, const char* reason, std::string body,
            std::string_view content_type, const std::string& policy) {
    // The bytes keep the decoded text alive until WebKit has read the stream.
    auto* held = new std::string(std::move(body));
    GRef<GBytes> bytes = GRef<GBytes>::adopt(g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, held));
    // The stream and the response take references of their own, so the local owners can drop
    // theirs on return.
    GRef<GInputStream> stream = GRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    GRef<WebKitURISchemeResponse> response = GRef<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_status(response.get(), status, reason);
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(content_type).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", std::string(content_type).c_str());
    // The files are in memory anyway, and a cached page could outlive an update of the launcher.
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    if (!policy.empty()) soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void not_found(WebKitURISchemeRequest* request) {
    finish(request, SOUP_STATUS_NOT_FOUND, "Not Found", "Not Found", "text/plain", "");
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    // The lock holds the core until the response is built; once the core is gone, a request gets a
    // 404.
    auto core = static_cast<std::weak_ptr<AppHandle::Core>*>(data)->lock();
    if (!core || !core->config) return not_found(request);
    const Config& config = *core->config;

    GRef<GUri> uri =
        GRef<GUri>::adopt(g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr));
    const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    // A URI that fails to parse leaves the host null and ends here too. Host names compare without
    // regard to case.
    if (host == nullptr || g_ascii_strcasecmp(host, std::string(kAppHost).c_str()) != 0) return not_found(request);
    std::string path = g_uri_get_path(uri.get());
    // The root stands for the window's start page: with the url "index.html", both an empty path
    // and "/" become "/index.html".
    if (path.empty() || path == "/") path = "/" + config.window.url;

    const Asset* asset = config.assets.find(path);
    if (asset == nullptr) return not_found(request);
    auto body = decode_asset(*asset);
    if (!body) {
        g_warning("Cannot decode the asset %s: %s", path.c_str(), body.error().message.c_str());
        return finish(request, SOUP_STATUS_INTERNAL_SERVER_ERROR, "Internal Server Error", "", "text/plain", "");
    }
    // Only documents carry a policy; it governs everything the document loads.
    std::string policy = path.ends_with(".html") ? content_security_policy(config, path) : std::string();
    finish(request, SOUP_STATUS_OK, "OK", std::move(body).value(), content_type_for(path), policy);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, std::weak_ptr<AppHandle::Core> core) {
    std::string scheme(kAppScheme);
    // WebKit owns the weak pointer and deletes it through the last argument. A shared pointer here
    // would let the web context prolong the core's life.
    webkit_web_context_register_uri_scheme(
        web_context, scheme.c_str(), serve, new std::weak_ptr<AppHandle::Core>(std::move(core)),
        [](gpointer data) { delete static_cast<std::weak_ptr<AppHandle::Core>*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qm::shell
