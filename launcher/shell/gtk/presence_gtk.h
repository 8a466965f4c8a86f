// The launcher's name on the session bus, where a later start for the same data folder finds it
// and asks it to come to the front (shell/instance.h).
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "shell/gtk/g_ref.h"

namespace qm::shell {

class Presence {
public:
    // Answers under `app_id`; on_request runs on the main thread for each request. Without a
    // session bus nobody can ask, and the data folder's lock still keeps a second start out.
    Presence(const std::string& app_id, std::function<void()> on_request);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

private:
    static void on_activate(GApplication*, gpointer self);

    GRef<GtkApplication> app_;
    std::function<void()> on_request_;
    SignalConnection activate_;
};

}  // namespace qm::shell
