/*
 * Decodes PNG bytes in memory into an Icon of packed 8-bit RGBA rows, or nullopt when decoding
 * fails or gives another pixel layout.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "shell/config.h"

namespace qm::shell {

std::optional<Icon> decode_png_icon(std::span<const unsigned char> png) {
    GError* error = nullptr;
    auto* loader = gdk_pixbuf_loader_new_with_type("png", &error);
    if (!loader) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // Closing tells the loader that the data is complete, so an error found only at the end counts
    // as a failure too.
    const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), &error) &&
                         gdk_pixbuf_loader_close(loader, &error);
    g_clear_error(&error);
    GdkPixbuf* pixbuf = written ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<Icon> icon;
    // An image without an alpha channel has three channels and is refused, since the copy below
    // counts four bytes a pixel.
    if (pixbuf && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && gdk_pixbuf_get_n_channels(pixbuf) == 4) {
        Icon out;
        out.width = gdk_pixbuf_get_width(pixbuf);
        out.height = gdk_pixbuf_get_height(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
        // Source rows may carry padding: at width 16, row 2 goes to byte 128 but comes from 2 *
        // stride.
        for (int y = 0; y < out.height; ++y)
            std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4, pixels + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(out.width) * 4);
        icon = std::move(out);
    }
    g_object_unref(loader);  // owns the pixbuf
    return icon;
}

}  // namespace qm::shell
