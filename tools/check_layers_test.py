"""The layer check on small trees made here: what it refuses and what it lets through."""

import pathlib
import tempfile
import unittest

import check_layers


class CheckLayers(unittest.TestCase):
    def found(self, files):
        with tempfile.TemporaryDirectory() as root:
            launcher = pathlib.Path(root)
            for name, text in files.items():
                (launcher / name).parent.mkdir(parents=True, exist_ok=True)
                (launcher / name).write_text(text)
            return check_layers.violations(launcher)

    def test_refuses_includes_against_the_direction(self):
        rows = [
            ("src/sync/a.cpp", '#include "shell/shell.h"', "the sync engine never includes shell code"),
            ("src/sync/a.cpp", '#include "app/run.h"', "the sync engine sits below the application layer"),
            ("src/core/a.cpp", '#include "sync/sync_task.h"', "the core sits below the sync engine"),
            ("src/core/a.cpp", '#include "app/commands/args.h"', "the core never reaches into the commands"),
            ("src/core/a.h", '#include "shell/config.h"', "the core never includes the shell"),
            ("shell/a.cpp", '#include "core/app_state.h"', "the shell never includes launcher code"),
            ("shell/a.cpp", '#include "assets/embedded_assets.h"', "the shell never includes the assets"),
            ("shell/a.cpp", '#include "shell/gtk/runtime_gtk.h"', "the portable shell never includes its backend"),
            ("shell/updater/a.cpp", '#include "shell/gtk/g_ref.h"', "the self-update is portable"),
            ("shell/a.cpp", "#include <gtk/gtk.h>", "only the backend includes the toolkit"),
            ("src/app/a.cpp", "#include <webkit2/webkit2.h>", "only the backend includes the web view"),
            ("platform/a.cpp", '#include "shell/shell.h"', "platform sits below the shell"),
            ("base/a.cpp", '#include "platform/unique_fd.h"', "the base is the lowest layer: no operating system"),
            ("src/sync/a.cpp", '#include "../core/../../shell/shell.h"', "a relative path is resolved first"),
            ("src/core/a.cpp", '#include "../../../outside.h"', "an include must lead into a layer folder"),
            ("src/sync/a.cpp", "#include <fcntl.h>", "the sync engine opens files through platform/"),
            ("src/sync/a.h", "#include <unistd.h>", "a header of the sync engine as well"),
            ("src/sync/a.cpp", "#include <sys/stat.h>", "every header under sys/"),
            ("src/sync/a.cpp", "#include <dirent.h>", "folder listings come from platform/"),
            ("src/sync/a.cpp", "#include <linux/fs.h>", "the kernel's own headers"),
        ]
        for name, line, why in rows:
            with self.subTest(why=why):
                found = self.found({name: "// x\n" + line + "\n"})
                self.assertEqual(len(found), 1, why)
                self.assertIn(f"launcher/{name}:2: includes {line.split(' ', 1)[1]}", found[0], why)

    def test_lets_the_direction_through(self):
        rows = [
            ("src/app/a.cpp", '#include "sync/sync_task.h"', "the dispatcher calls the sync commands"),
            ("src/app/a.cpp", '#include "shell/updater/updater_plugin.h"', "the application adds the updater"),
            ("src/main.cpp", '#include "app/run.h"', "the process entry starts the application"),
            ("src/sync/a.cpp", '#include "core/http/http_client.h"', "the sync engine uses the core"),
            ("src/core/a.cpp", '#include "platform/unique_fd.h"', "everything may use the platform"),
            ("shell/a.cpp", '#include "base/ascii_case.h"', "the shell shares the base"),
            ("platform/a.cpp", '#include "base/ascii_case.h"', "the platform stands on the base"),
            ("shell/gtk/a.cpp", '#include "shell/call_gate.h"', "the backend carries out the portable policy"),
            ("shell/gtk/a.cpp", "#include <webkit2/webkit2.h>", "the backend is the toolkit's place"),
            ("assets/a.h", '#include "shell/asset_table.h"', "the embedded table is the shell's type"),
            ("tests/core/a.cpp", '#include "shell/shell.h"', "tests are not layered"),
            ("src/core/a.cpp", "// #include \"shell/shell.h\" used to be here", "a comment is not an include"),
            ("platform/a_linux.cpp", "#include <fcntl.h>", "the platform is where the system is called"),
            ("src/core/http/a.cpp", "#include <sys/socket.h>", "the core's HTTP client makes its own sockets"),
            ("src/sync/a.cpp", "#include <cerrno>", "the C++ library is not the operating system"),
            ("src/sync/a.cpp", "#include <system_error>", "nor are its error codes"),
            ("tests/sync/a.cpp", "#include <sys/wait.h>", "tests are not layered"),
        ]
        for name, line, why in rows:
            with self.subTest(why=why):
                self.assertEqual(self.found({name: line + "\n"}), [], why)


if __name__ == "__main__":
    unittest.main()
