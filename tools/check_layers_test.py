"""The layer check on small trees made here: what it refuses and what it lets through."""

import pathlib
import tempfile
import unittest

import check_layers


# A small launcher tree: include folders set as the program's CMake files set them (launcher/
# and launcher/src/, the tests' own), and the headers that the rows include.
INCLUDE_FOLDERS = {
    "base/CMakeLists.txt": "target_include_directories(launcher_base PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)\n",
    "src/core/CMakeLists.txt": "target_include_directories(launcher_core\n  PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)\n",
    "tests/support/CMakeLists.txt": "target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)\n",
}
HEADERS = [
    "base/ascii_case.h", "platform/unique_fd.h", "shell/shell.h", "shell/config.h", "shell/call_gate.h",
    "shell/asset_table.h", "shell/gtk/runtime_gtk.h", "shell/gtk/g_ref.h", "shell/updater/updater_plugin.h",
    "assets/embedded_assets.h", "src/core/app_state.h", "src/core/http/http_client.h", "src/sync/sync_task.h",
    "src/app/run.h", "src/app/commands/args.h", "src/app/dispatch_command.h", "tests/support/studio.h",
]
# Every suffix of a C or C++ source or header, and a template of one; the compiler takes them
# in any letter case (".C" is even C++ to it).
SUFFIXES = [".c", ".cc", ".cp", ".cpp", ".cxx", ".c++", ".h", ".hh", ".hp", ".hpp", ".hxx", ".h++", ".ipp", ".inl",
            ".tcc", ".cpp.in", ".CPP", ".C", ".H", ".Hpp", ".CPP.IN"]


class CheckLayers(unittest.TestCase):
    def found(self, files, include_folders=INCLUDE_FOLDERS):
        with tempfile.TemporaryDirectory() as root:
            launcher = pathlib.Path(root) / "launcher"
            tree = {**include_folders, **{name: "" for name in HEADERS}, **files}
            for name, text in tree.items():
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
            ("src/sync/a.cpp", "#include <shell/shell.h>", "an angle include of the program's own header"),
            ("src/core/a.cpp", "#include <app/run.h>", "an angle include through launcher/src/"),
            ("src/core/a.cpp", '#include "src/app/dispatch_command.h"', "a path from launcher/ names the same file"),
            ("shell/a.cpp", "#include <src/core/app_state.h>", "an angle path from launcher/ as well"),
            ("src/core/a.cpp", '#include "core/missing.h"', "an include that names no file of the tree"),
            ("src/core/a.cpp", "#include <support/studio.h>", "a test helper belongs to no layer"),
            ("shell/updater/a.hh", "#include <updater_plugin.h>", "an angle include is not looked for beside the file"),
            ("src/sync/a.cpp", "#include QM_SHELL_HEADER", "a file named through a macro cannot be judged"),
            ("src/app/a.cpp", "#include QM_HEADER(run)", "nor through a function-like macro"),
            ("src/sync/a.cpp", "#include <poll.h>", "the sync engine waits on descriptors through platform/"),
            ("src/sync/a.cpp", "#include <pthread.h>", "nor does it make threads of the system's own"),
            ("src/sync/a.cpp", "#include <stdio.h>", "the C library's .h forms open POSIX as well"),
            ("src/core/a.cpp", "#include <unistd.h>", "the core uses the system's socket header alone"),
            ("src/app/a.cpp", "#include <fcntl.h>", "the application layer opens files through platform/"),
            ("shell/a.cpp", "#include <sys/socket.h>", "the shell needs the system only to end its process"),
            ("base/a.cpp", "#include <signal.h>", "the base makes no system call"),
            ("src/sync/a.cpp", "#include <curl/curl.h>", "libcurl is wrapped in the core and the base alone"),
            ("shell/a.cpp", "#include <sodium.h>", "signatures are the self-update's"),
            ("src/core/a.cpp", "#include <brotli/decode.h>", "the embedded assets are the shell's to unpack"),
            ("src/core/a.cpp", "#include <pollster.h>", "a header of no library the program links"),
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
            ("src/app/a.cpp", "#include <sync/sync_task.h>", "an angle include in the direction"),
            ("src/app/a.cpp", '#include "src/core/app_state.h"', "a path from launcher/ in the direction"),
            ("shell/updater/a.cpp", '#include "updater_plugin.h"', "a quoted include is found beside the file"),
            ("src/sync/a.cpp", "#include <vector>", "a header that is no file of the tree is the system's"),
            ("platform/a_linux.cpp", "#include <poll.h>", "platform may use every header of the system"),
            ("platform/a_linux.cpp", "#include <linux/fs.h>", "the kernel's own headers too"),
            ("src/core/http/a.cpp", "#include <curl/curl.h>", "the core's HTTP client wraps libcurl"),
            ("src/core/http/a.cpp", "#include <asio/post.hpp>", "the core runs the worker pool"),
            ("shell/updater/a.cpp", "#include <sodium.h>", "the self-update checks signatures"),
            ("shell/a.cpp", "#include <unistd.h>", "the shell ends its process at once"),
            ("src/main.cpp", "#include <pthread.h>", "the process entry names its main thread"),
            ("src/sync/a.cpp", "#include <nlohmann/json.hpp>", "the sync engine's readers word errors through it"),
            ("src/sync/a.cpp", "#include <cstdio>", "the C library in its C++ form"),
            ("tests/core/a.cc", '#include "shell/shell.h"', "tests are not layered, whatever the suffix"),
            ("icons/notes.txt", '#include "app/run.h"', "a file of no C or C++ suffix is not read"),
        ]
        for name, line, why in rows:
            with self.subTest(why=why):
                self.assertEqual(self.found({name: line + "\n"}), [], why)

    def test_reads_every_c_and_cpp_suffix(self):
        for suffix in SUFFIXES:
            with self.subTest(suffix=suffix):
                found = self.found({f"src/sync/a{suffix}": '#include "shell/shell.h"\n'})
                self.assertEqual(len(found), 1, suffix)
                self.assertIn(f"launcher/src/sync/a{suffix}:1: includes", found[0])

    def test_refuses_a_source_file_in_no_layer(self):
        rows = [
            ("src/extra/a.cpp", "a folder that no layer lists"),
            ("src/a.h", "beside main.cpp, yet not the process entry"),
            ("a.cc", "at the top of launcher/"),
            ("icons/a.ipp", "in a folder of the launcher that holds no code"),
            ("icons/A.CPP", "whatever the letter case of its suffix"),
        ]
        for name, why in rows:
            with self.subTest(why=why):
                found = self.found({name: "int x;\n"})
                self.assertEqual(len(found), 1, why)
                self.assertIn(f"launcher/{name}: a source file in no layer folder", found[0], why)

    def test_searches_the_include_folders_the_cmake_files_set(self):
        # The HTTP library adds its own folder: its headers then need no "core/http/" prefix.
        http = {"src/core/http/CMakeLists.txt": "target_include_directories(launcher_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n"}
        shell = {"shell/a.cpp": "#include <http_client.h>\n"}
        found = self.found(shell)
        self.assertEqual(len(found), 1)
        self.assertIn("a header of no library", found[0], "without that folder the name is looked for outside")
        found = self.found({**shell, **http})
        self.assertEqual(len(found), 1)
        self.assertIn("the shell may include only itself", found[0])

    def test_reads_an_include_as_the_compiler_does(self):
        rows = [
            ('#include \\\n"shell/shell.h"\n', "a backslash joins the name's line to the directive's"),
            ('#in\\\nclude "shell/shell.h"\n', "even inside the directive's name"),
            ('/* moved */ #include "shell/shell.h"\n', "a comment before the directive is a space"),
            ('# /* x */ include /* y */ "shell/shell.h"\n', "so are comments inside it"),
            ('%:include "shell/shell.h"\n', "the digraph of #"),
            ("#include_next <poll.h>\n", "the next header of that name is still a system header"),
            ('#import "shell/shell.h"\n', "the compiler takes #import as an include done once"),
            ('#define QM_HEADER "shell/shell.h"\n#include QM_HEADER\n', "a macro names the file"),
        ]
        for text, why in rows:
            with self.subTest(why=why):
                self.assertEqual(len(self.found({"src/sync/a.cpp": text})), 1, why)

    def test_a_tree_without_include_folders_is_refused(self):
        found = self.found({"shell/a.cpp": "#include <app/run.h>\n"}, include_folders={})
        self.assertEqual(len(found), 1, "no include could be resolved, so none could be judged")


if __name__ == "__main__":
    unittest.main()
