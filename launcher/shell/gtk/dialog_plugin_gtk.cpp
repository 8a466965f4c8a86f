/*
 * Answers dialog:open by showing a native folder chooser and resolving the call later with the
 * chosen path, or with null when there is none. The chooser, the responder and the signal
 * connection share one heap object: the opening function releases it once the chooser is shown,
 * and the response handler takes it back and deletes it.
 */
#include <gtk/gtk.h>

#include <filesystem>

#include "shell/app_core.h"
#include "shell/gtk/g_ref.h"
#include "shell/gtk/runtime_gtk.h"

namespace qm::shell {

namespace {

// One open chooser and the call waiting for it. Lives until the chooser answers.
struct OpenChooser {
    GRef<GtkFileChooserNative> chooser;
    Responder responder;
    SignalConnection response;

    static void on_response(GtkNativeDialog* dialog, gint response, gpointer self) {
        std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(self));
        // Disconnected first, so that destroying the dialog below cannot run this handler again on
        // the same object.
        open->response.disconnect();
        // The path has to be read before the dialog is destroyed; g_autofree frees the string on
        // return.
        g_autofree char* path =
            response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)) : nullptr;
        // Without a portal the chooser is a GTK dialog of its own that a cancel leaves on screen.
        gtk_native_dialog_destroy(dialog);
        if (path != nullptr) return open->responder.resolve(path);
        open->responder.resolve(nullptr);
    }
};

void open_folder_chooser(const nlohmann::json& args, Responder& responder, const AppHandle& app) {
    // The flag "directory" must be true and "multiple" false or absent; with {} as arguments,
    // "directory" counts as false and the call is rejected.
    if (!args.value("directory", false) || args.value("multiple", false))
        return responder.reject("dialog:open offers only the choice of one folder");
    std::string title = args.contains("title") && args["title"].is_string() ? args["title"].get<std::string>() : "";
    GtkWindow* parent = detail::CoreAccess::core(app).runtime->window().gtk();

    auto open = std::make_unique<OpenChooser>(
        OpenChooser{GRef<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
                        title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select", "_Cancel")),
                    std::move(responder),
                    {}});
    GtkFileChooserNative* chooser = open->chooser.get();
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    if (auto start = args.find("defaultPath"); start != args.end() && start->is_string()) {
        std::error_code error;
        // With the error code, a path that cannot be examined yields false instead of an
        // exception, and the chooser keeps its default folder.
        if (std::filesystem::is_directory(start->get<std::string>(), error))
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start->get<std::string>().c_str());
    }
    // Connected only now, as the handler's data is the address of the finished heap object.
    open->response = SignalConnection(chooser, "response", G_CALLBACK(OpenChooser::on_response), open.get());
    // Shown without a nested main loop: the answer comes through the response signal.
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    open.release();
}

class DialogPlugin final : public Plugin {
public:
    std::string_view group() const override { return "dialog"; }
    bool handle(std::string_view operation, const nlohmann::json& args, Responder& responder,
                const AppHandle& app) override {
        if (operation != "open") return false;
        open_folder_chooser(args, responder, app);
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace qm::shell
