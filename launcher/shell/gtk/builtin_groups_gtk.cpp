/*
 * Implements the shell's own operation groups, app, event and window, as routes for the call gate.
 * The routes capture the runtime by reference, so it must outlive the returned map and its copies.
 * A route returns true once it has answered through the responder, a rejection included, and false
 * for an operation it does not know, leaving the responder untouched.
 */
#include "shell/builtin_groups.h"

#include "shell/gtk/runtime_gtk.h"

namespace qm::shell {

namespace {

bool app_operation(Runtime& runtime, std::string_view operation, Responder& responder) {
    if (operation != "version") return false;
    responder.resolve(runtime.config().version);
    return true;
}

bool event_operation(Runtime& runtime, std::string_view operation, const nlohmann::json& args, Responder& responder) {
    // On arguments that are not a JSON object, find returns end(), so they are rejected like a
    // missing name.
    auto event = args.find("event");
    if (operation == "listen") {
        if (event == args.end() || !event->is_string() || event->get_ref<const std::string&>().empty()) {
            responder.reject("event:listen needs an event name");
        } else {
            // The page gets the new listener's id and has to send it back with the event name to
            // unlisten.
            responder.resolve(runtime.listeners().add(event->get<std::string>()));
        }
        return true;
    }
    if (operation == "unlisten") {
        auto id = args.find("id");
        // A negative or fractional id is rejected here; an unknown one passes, and removing it
        // changes nothing.
        if (event == args.end() || !event->is_string() || id == args.end() || !id->is_number_unsigned()) {
            responder.reject("event:unlisten needs an event name and a listener id");
        } else {
            runtime.listeners().remove(event->get<std::string>(), id->get<std::uint64_t>());
            responder.resolve(nullptr);
        }
        return true;
    }
    return false;
}

bool window_operation(Runtime& runtime, std::string_view operation, Responder& responder) {
    MainWindow& window = runtime.window();
    if (operation == "minimize") {
        window.minimize();
    } else if (operation == "toggle_maximize" || operation == "internal_toggle_maximize") {
        window.toggle_maximize();
    } else if (operation == "close") {
        // Answer first: the page and its reply channel go with the window.
        responder.resolve(nullptr);
        window.close();
        return true;
    } else if (operation == "start_dragging") {
        // The drag is given the view's last press, because the call's own arguments are not passed
        // to this function.
        window.start_dragging(runtime.web_view().last_press());
    } else {
        return false;
    }
    responder.resolve(nullptr);
    return true;
}

}  // namespace

std::map<std::string, CallGate::OperationRoute, std::less<>> builtin_groups(Runtime& runtime) {
    std::map<std::string, CallGate::OperationRoute, std::less<>> groups;
    groups["app"] = [&runtime](std::string_view operation, const nlohmann::json&, Responder& responder) {
        return app_operation(runtime, operation, responder);
    };
    groups["event"] = [&runtime](std::string_view operation, const nlohmann::json& args, Responder& responder) {
        return event_operation(runtime, operation, args, responder);
    };
    groups["window"] = [&runtime](std::string_view operation, const nlohmann::json&, Responder& responder) {
        return window_operation(runtime, operation, responder);
    };
    return groups;
}

}  // namespace qm::shell
