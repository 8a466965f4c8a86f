/*
 * Turns the configuration's JSON text into a Config, or into an error that names the first bad
 * field by its path. parse_config walks down from the top and hands each part to a reader, along
 * with a `where` text that says how the part was reached. QM_TRY returns at the first failure, so
 * a half-read Config never gets out. The window flags, devCsp, capabilities and plugins may be
 * absent; the other fields read here are required, and unknown ones are ignored.
 */
#include <algorithm>
#include <utility>

#include "shell/config.h"

namespace qm::shell {

namespace {

using nlohmann::json;

Error invalid(const std::string& where, const std::string& problem) {
    return make_error("Invalid shell configuration: " + where + " " + problem);
}

// At the top level `where` is empty and the key stands alone; "app.windows[0]" and "width" give
// "app.windows[0].width".
std::string path_of(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// The pointer leads into `object` and is good only as long as that lives. A null value counts as
// present and is left to the caller's type check.
Result<const json*> member(const json& object, const std::string& where, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return invalid(path_of(where, key), "is missing");
    return &*found;
}

Result<std::string> text_at(const json& object, const std::string& where, const char* key) {
    QM_TRY(const json* value, member(object, where, key));
    if (!value->is_string() || value->get_ref<const std::string&>().empty())
        return invalid(path_of(where, key), "must be a non-empty text");
    return value->get<std::string>();
}

Result<int> size_at(const json& object, const std::string& where, const char* key) {
    QM_TRY(const json* value, member(object, where, key));
    // The range is checked before narrowing to int, where 4294967297 could turn into 1. A number
    // written as 800.0 is refused too, as JSON parsing makes it a floating-point value.
    if (!value->is_number_integer() || value->get<long long>() <= 0 || value->get<long long>() > 100000)
        return invalid(path_of(where, key), "must be a positive whole number of pixels");
    return value->get<int>();
}

// An absent key leaves `flag` as it was, so the initial values in WindowConfig serve as the
// defaults.
Result<void> read_flag(const json& object, const std::string& where, const char* key, bool& flag) {
    auto found = object.find(key);
    if (found == object.end()) return {};
    if (!found->is_boolean()) return invalid(path_of(where, key), "must be true or false");
    flag = found->get<bool>();
    return {};
}

// An empty list is accepted; a single item that is not a text fails the whole list.
Result<std::vector<std::string>> texts(const json& value, const std::string& where) {
    if (!value.is_array()) return invalid(where, "must be a list of texts");
    std::vector<std::string> result;
    for (const auto& item : value) {
        if (!item.is_string()) return invalid(where, "must be a list of texts");
        result.push_back(item.get<std::string>());
    }
    return result;
}

// The identifier names folders on disk, so it may hold nothing that a path could read.
bool is_reverse_domain(const std::string& id) {
    // front and back need a non-empty text, which text_at has ensured. Refusing ".." and outer
    // dots matters because app_data_dir appends the identifier to the data folder.
    if (id.front() == '.' || id.back() == '.' || id.find("..") != std::string::npos) return false;
    // The ranges are spelled out so that the locale has no say; the bytes of a non-ASCII letter
    // are refused.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

Result<WindowConfig> read_window(const json& value, const std::string& where) {
    if (!value.is_object()) return invalid(where, "must be an object");
    WindowConfig window;
    QM_TRY(window.label, text_at(value, where, "label"));
    QM_TRY(window.url, text_at(value, where, "url"));
    QM_TRY(window.title, text_at(value, where, "title"));
    QM_TRY(window.width, size_at(value, where, "width"));
    QM_TRY(window.height, size_at(value, where, "height"));
    QM_TRY(window.min_width, size_at(value, where, "minWidth"));
    QM_TRY(window.min_height, size_at(value, where, "minHeight"));
    // Equal sizes pass, so a window may open at its minimum.
    if (window.min_width > window.width || window.min_height > window.height)
        return invalid(where, "is smaller than its minimum size");
    // Ties each JSON key to its field, as the names can differ: "zoomHotkeysEnabled" sets
    // zoom_hotkeys. The pointers lead into the local `window`, which the loop below fills before
    // it is returned.
    const std::pair<const char*, bool*> flags[] = {
        {"center", &window.center},
        {"decorations", &window.decorations},
        {"resizable", &window.resizable},
        {"maximizable", &window.maximizable},
        {"minimizable", &window.minimizable},
        {"closable", &window.closable},
        {"visible", &window.visible},
        {"focus", &window.focus},
        {"zoomHotkeysEnabled", &window.zoom_hotkeys},
        {"devtools", &window.devtools},
    };
    for (auto [key, flag] : flags) QM_TRY_VOID(read_flag(value, where, key, *flag));
    return window;
}

// Keeps the directives in the order of the list. It lets repeated names through; read_policy
// refuses them for csp.
Result<std::vector<CspDirective>> read_directives(const json& value, const std::string& where) {
    if (!value.is_array()) return invalid(where, "must be a list of [directive, [sources]] pairs");
    std::vector<CspDirective> directives;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Gives errors an exact place: bad sources in the third pair of csp are reported at
        // "app.security.csp[2][1]".
        std::string at = where + "[" + std::to_string(i) + "]";
        const json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
            pair[0].get_ref<const std::string&>().empty())
            return invalid(at, "must be a [directive, [sources]] pair");
        QM_TRY(auto sources, texts(pair[1], at + "[1]"));
        directives.emplace_back(pair[0].get<std::string>(), std::move(sources));
    }
    return directives;
}

Result<std::vector<CspDirective>> read_policy(const json& security, DevSources dev) {
    QM_TRY(const json* csp, member(security, "app.security", "csp"));
    QM_TRY(auto directives, read_directives(*csp, "app.security.csp"));
    // Compares each directive with those before it. Names must be unique because the merge below
    // extends only the first directive that matches.
    for (std::size_t i = 0; i < directives.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (directives[i].first == directives[j].first)
                return invalid("app.security.csp", "names " + directives[i].first + " twice");
        }
    }
    auto dev_csp = security.find("devCsp");
    if (dev_csp == security.end()) return directives;
    // Read before `dev` is looked at, so a malformed devCsp is an error even when its sources are
    // dropped.
    QM_TRY(auto additions, read_directives(*dev_csp, "app.security.devCsp"));
    if (dev == DevSources::Drop) return directives;
    // Development sources are added to the policy and replace nothing: "connect-src" with 'self'
    // in csp and ws: in devCsp ends up with both, in that order.
    for (auto& [name, sources] : additions) {
        auto target =
            std::find_if(directives.begin(), directives.end(), [&](const auto& d) { return d.first == name; });
        if (target == directives.end()) {
            // A directive new to the policy goes to the end. If devCsp names it again, the search
            // finds this entry and extends it.
            directives.emplace_back(name, std::move(sources));
        } else {
            target->second.insert(target->second.end(), sources.begin(), sources.end());
        }
    }
    return directives;
}

// Maps a window label to the operations granted to it. Several capabilities for one window add up,
// and the set drops repeats. Without capabilities the map is empty and nothing is granted.
Result<std::map<std::string, std::set<std::string>>> read_grants(const json& security) {
    std::map<std::string, std::set<std::string>> grants;
    auto capabilities = security.find("capabilities");
    if (capabilities == security.end()) return grants;
    if (!capabilities->is_array()) return invalid("app.security.capabilities", "must be a list");
    for (std::size_t i = 0; i < capabilities->size(); ++i) {
        std::string at = "app.security.capabilities[" + std::to_string(i) + "]";
        const json& capability = (*capabilities)[i];
        if (!capability.is_object()) return invalid(at, "must be an object");
        QM_TRY(const json* windows_value, member(capability, at, "windows"));
        QM_TRY(auto windows, texts(*windows_value, at + ".windows"));
        QM_TRY(const json* permissions_value, member(capability, at, "permissions"));
        QM_TRY(auto permissions, texts(*permissions_value, at + ".permissions"));
        for (const auto& permission : permissions) {
            // Exactly one colon with text on both sides: "window:close" passes, while ":close",
            // "window:" and "a:b:c" fail. CallGate compares the whole name with the grant, then
            // splits it at the colon.
            auto colon = permission.find(':');
            if (colon == 0 || colon == std::string::npos || colon + 1 == permission.size() ||
                permission.find(':', colon + 1) != std::string::npos)
                return invalid(at + ".permissions", "holds \"" + permission + "\", which is not group:operation");
        }
        for (const auto& window : windows) grants[window].insert(permissions.begin(), permissions.end());
    }
    return grants;
}

}  // namespace

Result<Config> parse_config(std::string_view config_json, AssetTable assets, DevSources dev) {
    // With exceptions off, bad text gives a discarded value, which the next line turns into an
    // ordinary error.
    json config = json::parse(config_json, nullptr, /*allow_exceptions=*/false);
    if (config.is_discarded()) return invalid("text", "is not valid JSON");
    if (!config.is_object()) return invalid("text", "must be a JSON object");

    Config parsed;
    QM_TRY(parsed.product_name, text_at(config, "", "productName"));
    QM_TRY(parsed.version, text_at(config, "", "version"));
    QM_TRY(parsed.identifier, text_at(config, "", "identifier"));
    // Checked here, before anything can use the identifier as a folder name.
    if (!is_reverse_domain(parsed.identifier))
        return invalid("identifier", "must be a reverse-domain name such as com.example.launcher");

    QM_TRY(const json* app, member(config, "", "app"));
    if (!app->is_object()) return invalid("app", "must be an object");
    QM_TRY(const json* windows, member(*app, "app", "windows"));
    if (!windows->is_array() || windows->size() != 1) return invalid("app.windows", "must list exactly one window");
    QM_TRY(parsed.window, read_window((*windows)[0], "app.windows[0]"));

    QM_TRY(const json* security, member(*app, "app", "security"));
    if (!security->is_object()) return invalid("app.security", "must be an object");
    QM_TRY(parsed.csp, read_policy(*security, dev));
    QM_TRY(parsed.grants, read_grants(*security));

    // Null stands for a configuration without an updater section. An explicit null in the text is
    // refused below, and a section that is present is kept as raw JSON, checked only for being an
    // object.
    parsed.updater = nullptr;
    if (auto plugins = config.find("plugins"); plugins != config.end()) {
        if (!plugins->is_object()) return invalid("plugins", "must be an object");
        if (auto updater = plugins->find("updater"); updater != plugins->end()) {
            if (!updater->is_object()) return invalid("plugins.updater", "must be an object");
            parsed.updater = *updater;
        }
    }
    parsed.assets = std::move(assets);
    return parsed;
}

}  // namespace qm::shell
