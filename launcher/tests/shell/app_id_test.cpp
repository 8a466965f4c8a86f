#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

#include "shell/instance.h"

namespace qm::shell {
namespace {

// The session bus takes the id only when GLib does; a folder's name must not make it invalid.
TEST(InstanceAppId, IsAnApplicationIdForEveryFolder) {
    const char* folders[] = {
        "/home/you/.local/share/com.quillmarsh-games.launcher",
        "/tmp/qm-e2e-single-instance-AbC123/data/com.quillmarsh-games.launcher",
        "/home/Jürgen/Daten mit Leerzeichen/com.quillmarsh-games.launcher",
        "/",
    };
    for (const char* folder : folders) {
        const auto id = instance_app_id("com.quillmarsh-games.launcher", folder);
        EXPECT_TRUE(g_application_id_is_valid(id.c_str())) << folder << " gives " << id;
    }
}

}  // namespace
}  // namespace qm::shell
