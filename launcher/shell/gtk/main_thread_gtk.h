// Work for the main thread, which alone may touch the toolkit's and the engine's objects.
#pragma once

#include <glib.h>

#include <utility>

namespace qm::shell {

// Runs `work` at once when called on the thread that runs the main loop, else posts it there.
// Posted work is destroyed on the main thread too, once it has run, so the last reference to
// anything it captured is let go there, never on the thread that posted it. Work posted after
// the loop has stopped for good never runs and is never destroyed.
template <typename Work>
void on_main_thread(Work work) {
    if (g_main_context_is_owner(g_main_context_default())) {
        work();
        return;
    }
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<Work*>(data))();
            return G_SOURCE_REMOVE;
        },
        new Work(std::move(work)), [](gpointer data) { delete static_cast<Work*>(data); });
}

}  // namespace qm::shell
