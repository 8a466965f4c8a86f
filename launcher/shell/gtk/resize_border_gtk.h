// Edge and corner grips over the web view. An undecorated X11 window has no frame for the
// window manager to resize it by, so the shell offers its own.
#pragma once

#include <gtk/gtk.h>

#include <array>

#include "shell/gtk/g_ref.h"

namespace qm::shell {

class ResizeBorder {
public:
    static constexpr int kThickness = 5;

    // Adds eight input-only grips to the overlay; the window is what they resize.
    ResizeBorder(GtkOverlay* overlay, GtkWindow* window);
    ~ResizeBorder();
    ResizeBorder(const ResizeBorder&) = delete;
    ResizeBorder& operator=(const ResizeBorder&) = delete;

    // A maximised window has no edges to drag.
    void set_enabled(bool enabled);

private:
    struct Grip {
        GtkWidget* widget = nullptr;  // owned by the overlay
        SignalConnection press;
        SignalConnection realize;
    };
    static gboolean on_press(GtkWidget* widget, GdkEventButton* event, gpointer unused);
    static void on_realize(GtkWidget* widget, gpointer unused);

    std::array<Grip, 8> grips_;
};

}  // namespace qm::shell
