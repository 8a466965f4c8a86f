/*
 * Lays eight invisible input areas along the sides and corners of an overlay, and turns a
 * primary-button press on one into a resize drag run by the window manager. The constructor takes
 * each grip's place from kGrips and attaches a GripData to its widget. The static handlers work
 * from that data alone: on_realize sets the cursor and on_press starts the drag.
 */
#include "shell/gtk/resize_border_gtk.h"

namespace qm::shell {

namespace {

// A stretched side pairs -1 with GTK_ALIGN_FILL; a fixed side pairs its size with the start or end
// alignment that pins it to an edge.
struct GripLayout {
    GdkWindowEdge edge;
    GtkAlign halign, valign;
    int width, height;  // -1: stretch along that side
    const char* cursor;
};

// Corners are twice as thick as the sides so that a diagonal resize is easy to hit.
constexpr int kCorner = ResizeBorder::kThickness * 2;
// The constructor walks this table by the index of grips_, so both need the same length. Corners
// come last because later overlay children lie on top: at a thickness of 5, the 10 by 10
// north-west corner covers the first 10 pixels of the north strip.
constexpr GripLayout kGrips[] = {
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, -1, ResizeBorder::kThickness, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, -1, ResizeBorder::kThickness, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, ResizeBorder::kThickness, -1, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, ResizeBorder::kThickness, -1, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, kCorner, kCorner, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, kCorner, kCorner, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, kCorner, kCorner, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, kCorner, kCorner, "se-resize"},
};

struct GripData {
    // Held without a reference.
    GtkWindow* window;
    GdkWindowEdge edge;
    const char* cursor;
};

}  // namespace

ResizeBorder::ResizeBorder(GtkOverlay* overlay, GtkWindow* window) {
    for (std::size_t i = 0; i < grips_.size(); ++i) {
        const GripLayout& layout = kGrips[i];
        Grip& grip = grips_[i];
        grip.widget = gtk_event_box_new();
        // Input only: the page stays visible underneath.
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip.widget), FALSE);
        gtk_widget_set_halign(grip.widget, layout.halign);
        gtk_widget_set_valign(grip.widget, layout.valign);
        gtk_widget_set_size_request(grip.widget, layout.width, layout.height);
        gtk_widget_add_events(grip.widget, GDK_BUTTON_PRESS_MASK);
        // The widget owns this data and deletes it when it is finalized, so it lasts as long as
        // the handlers can need it.
        g_object_set_data_full(G_OBJECT(grip.widget), "qm-grip", new GripData{window, layout.edge, layout.cursor},
                               [](gpointer data) { delete static_cast<GripData*>(data); });
        grip.press = SignalConnection(grip.widget, "button-press-event", G_CALLBACK(on_press), nullptr);
        // Connected before the widget is added and shown, since either step may realize it at
        // once.
        grip.realize = SignalConnection(grip.widget, "realize", G_CALLBACK(on_realize), nullptr);
        gtk_overlay_add_overlay(overlay, grip.widget);
        gtk_widget_show(grip.widget);
    }
}

// Only the handlers are removed; the grip widgets stay with the overlay.
ResizeBorder::~ResizeBorder() {
    for (Grip& grip : grips_) {
        grip.press.disconnect();
        grip.realize.disconnect();
    }
}

void ResizeBorder::set_enabled(bool enabled) {
    for (Grip& grip : grips_) gtk_widget_set_visible(grip.widget, enabled);
}

gboolean ResizeBorder::on_press(GtkWidget* widget, GdkEventButton* event, gpointer) {
    auto* data = static_cast<GripData*>(g_object_get_data(G_OBJECT(widget), "qm-grip"));
    // A double click also sends GDK_2BUTTON_PRESS, which must not start a second drag.
    if (data == nullptr || event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    gtk_window_begin_resize_drag(data->window, data->edge, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

void ResizeBorder::on_realize(GtkWidget* widget, gpointer) {
    auto* data = static_cast<GripData*>(g_object_get_data(G_OBJECT(widget), "qm-grip"));
    // An overlay child gets a window of its own, so the cursor covers exactly the grip.
    GdkWindow* window = gtk_widget_get_window(widget);
    if (data == nullptr || window == nullptr) return;
    GRef<GdkCursor> cursor =
        GRef<GdkCursor>::adopt(gdk_cursor_new_from_name(gtk_widget_get_display(widget), data->cursor));
    // GDK keeps its own reference to the cursor, so ours may end with this function.
    gdk_window_set_cursor(window, cursor.get());
}

}  // namespace qm::shell
