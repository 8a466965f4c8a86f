// The one top-level window: undecorated, so the page draws its title bar, and resized from a
// thin border that the shell keeps around the web view.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "shell/config.h"
#include "shell/gtk/g_ref.h"
#include "shell/gtk/resize_border_gtk.h"

namespace qm::shell {

// The last primary-button press on the web view, for a move that the page asks for afterwards.
struct ButtonPress {
    guint button = 0;
    gint x_root = 0, y_root = 0;
    guint32 time = 0;
};

class MainWindow {
public:
    // on_closed runs once, when the window is gone. Without an icon the window has none of
    // its own (the desktop shows its default).
    MainWindow(const WindowConfig& config, const std::optional<Icon>& icon, std::function<void()> on_closed);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* gtk() const { return window_.get(); }
    void set_content(GtkWidget* content);
    void present();
    // Shows the window on top, restored, with the focus: another start asked for it.
    void bring_to_front();

    void minimize();
    void toggle_maximize();
    void close();
    void start_dragging(const ButtonPress& press);

    // Size, position and state as the end-to-end tests check them; null once closed.
    nlohmann::json facts() const;

private:
    static void on_destroy(GtkWidget* widget, gpointer self);
    static gboolean on_state_changed(GtkWidget* widget, GdkEventWindowState* event, gpointer self);

    WindowConfig config_;
    std::function<void()> on_closed_;
    GRef<GtkWindow> window_;
    GtkOverlay* overlay_ = nullptr;  // owned by the window
    std::unique_ptr<ResizeBorder> border_;
    SignalConnection destroy_signal_;
    SignalConnection state_signal_;
};

}  // namespace qm::shell
