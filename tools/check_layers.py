#!/usr/bin/env python3
"""Fails when a file of the native program includes across a layer the wrong way.

The layers, lowest first: the base (plain text and value helpers that every layer shares);
platform; the shell (its portable policy, then its GTK backend and
its self-update beside each other); the embedded assets; the launcher core; the sync engine;
the application layer (dispatcher, start-up, commands) with the process entry. A layer may
include itself and the layers listed for it below, nothing else. The CMake files say the same
beside each link; this keeps the two from drifting apart.

Headers from outside the tree are held to a list per layer too: every layer may use the C++
standard library; beyond it, each names the libraries and the operating-system headers it
uses. Only platform/ may use the operating system at large; the sync engine reaches it only
through platform/, so it includes none of the system's own headers.

An include is resolved as the compiler resolves it: a quoted one beside the including file
first, then both kinds in the include folders that the CMake files set; an angle include that
names no file there is a system or library header. An include that names its file through a
macro cannot be judged, so it is refused. Every C or C++ file below launcher/ but tests/
belongs to a layer folder, whatever the letter case of its suffix.

Usage: check_layers.py [launcher folder]   (default: the launcher/ beside tools/)
"""

import os
import pathlib
import re
import sys

# Folder (relative to launcher/, '/'-separated) to its layer; the longest match wins.
FOLDERS = {
    "base": "base",
    "platform": "platform",
    "shell": "shell",
    "shell/gtk": "shell backend",
    "shell/updater": "self-update",
    "assets": "assets",
    "src/core": "core",
    "src/sync": "sync engine",
    "src/app": "application",
    "src/main.cpp": "application",
}

ALLOWED = {
    # The base knows no operating system and no other layer.
    "base": set(),
    "platform": {"base"},
    # The shell never includes launcher code; its portable part never includes a backend.
    "shell": {"base", "platform"},
    "shell backend": {"base", "platform", "shell"},
    "self-update": {"base", "platform", "shell"},
    "assets": {"base", "platform", "shell"},
    # The core never includes the shell, the sync engine or the application layer.
    "core": {"base", "platform"},
    # The sync engine reports through a progress sink: it never includes shell code.
    "sync engine": {"base", "platform", "core"},
    "application": {"base", "platform", "shell", "self-update", "assets", "core", "sync engine"},
}

# The C++ standard library's headers (C++23), the C ones in their <cname> form among them.
STANDARD_LIBRARY = frozenset("""
    algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat charconv
    chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath
    ctime cuchar cwchar cwctype deque exception execution expected filesystem flat_map flat_set format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
    iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional
    ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
    source_location span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf
    string string_view strstream syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
""".split())

# The libraries the program links, by the headers they install.
LIBRARIES = {
    "libcurl": re.compile(r"^curl/"),
    "OpenSSL": re.compile(r"^openssl/"),
    "nlohmann-json": re.compile(r"^nlohmann/"),
    "Asio": re.compile(r"^asio(/|\.hpp$)"),
    "libsodium": re.compile(r"^sodium(/|\.h$)"),
    "Brotli": re.compile(r"^brotli/"),
    # GTK, WebKitGTK and what they stand on: only the shell backend may include them.
    "the toolkit": re.compile(r"^(gtk|gdk|gdk-pixbuf|glib|gio|webkit2|jsc|libsoup)[-/.0-9]"),
}

# The operating system's own interface: POSIX's headers (the C library's .h forms among them)
# and those of Linux and glibc.
OPERATING_SYSTEM = "the operating system"
OS_HEADER = re.compile(
    r"^((sys|linux|asm|asm-generic|bits|gnu|netinet|netpacket|arpa|net|scsi|mtd|sound)/"
    r"|(aio|alloca|assert|byteswap|complex|cpio|ctype|dirent|dlfcn|elf|endian|err|errno|error|execinfo"
    r"|fcntl|features|fenv|float|fmtmsg|fnmatch|fts|ftw|getopt|glob|grp|iconv|ifaddrs|inttypes|iso646"
    r"|langinfo|libgen|libintl|limits|link|locale|malloc|math|mcheck|memory|mntent|monetary|mqueue|ndbm"
    r"|netdb|nl_types|obstack|paths|poll|printf|pthread|pty|pwd|regex|resolv|sched|search|semaphore"
    r"|setjmp|sgtty|shadow|signal|spawn|stdalign|stdarg|stdatomic|stdbool|stddef|stdint|stdio|stdlib"
    r"|stdnoreturn|string|strings|stropts|syscall|sysexits|syslog|tar|termio|termios|tgmath|threads"
    r"|time|uchar|ucontext|ulimit|unistd|utime|utmp|utmpx|values|wait|wchar|wctype|wordexp)\.h$)"
)

# What each layer may include from outside the tree besides the C++ standard library: the
# libraries it uses, and the operating system's headers one by one (OPERATING_SYSTEM: all).
OUTSIDE_HEADERS = {
    # The base wraps the URL parser and the digest; it makes no system call.
    "base": {"libcurl", "OpenSSL"},
    "platform": {OPERATING_SYSTEM},
    # Ending the process at once needs _exit.
    "shell": {"nlohmann-json", "Brotli", "OpenSSL", "unistd.h"},
    "shell backend": {"nlohmann-json", "the toolkit"},
    "self-update": {"nlohmann-json", "libsodium"},
    "assets": {"Brotli", "OpenSSL"},
    # The HTTP client tunes the sockets libcurl opens.
    "core": {"libcurl", "OpenSSL", "nlohmann-json", "Asio", "sys/socket.h"},
    # The sync engine calls the operating system only through platform/.
    "sync engine": {"nlohmann-json"},
    # The main thread is named, and configuration is read on a thread with a larger stack.
    "application": {"nlohmann-json", "pthread.h"},
}

# A preprocessing directive that includes a file: "#" or its digraph "%:", then the name;
# block comments may stand between the parts, as the compiler reads them as spaces.
COMMENT = r"(?:\s|/\*.*?\*/)*"
INCLUDE_DIRECTIVE = re.compile(rf"^{COMMENT}(?:#|%:){COMMENT}(?:include_next|include|import)\b(.*)$")
INCLUDED_NAME = re.compile(r'^([<"])([^">]+)[">]')
# Every suffix a C or C++ compiler takes as a source or header, in any letter case; "x.cpp.in"
# is a template of one.
SOURCE_SUFFIXES = {".c", ".cc", ".cp", ".cpp", ".cxx", ".c++", ".h", ".hh", ".hp", ".hpp", ".hxx", ".h++",
                   ".ipp", ".inl", ".tcc"}
# Folders below launcher/ whose files belong to no layer.
UNLAYERED = ("tests",)

# target_include_directories(... ${CMAKE_CURRENT_SOURCE_DIR}/..): the folders a compiler
# searches for an include, as the CMake files below launcher/ set them.
INCLUDE_DIRECTORIES = re.compile(r"target_include_directories\s*\(([^)]*)\)", re.IGNORECASE)
FOLDER_VARIABLE = re.compile(r"\$\{(CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR|PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}([^\s\"]*)")


def is_source(path):
    suffixes = [suffix.lower() for suffix in path.suffixes]
    if suffixes and suffixes[-1] == ".in":
        suffixes = suffixes[:-1]
    return bool(suffixes) and suffixes[-1] in SOURCE_SUFFIXES


def layer_of(relative):
    best = None
    for folder, layer in FOLDERS.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def include_folders(launcher):
    """The include folders that the CMake files below `launcher` set, as absolute paths."""
    folders = []
    for cmake in sorted(launcher.rglob("CMakeLists.txt")):
        for call in INCLUDE_DIRECTORIES.finditer(cmake.read_text(encoding="utf-8", errors="replace")):
            for variable, rest in FOLDER_VARIABLE.findall(call.group(1)):
                base = cmake.parent if variable.startswith("CMAKE_CURRENT") else launcher.parent
                folder = pathlib.Path(os.path.normpath(base / rest.lstrip("/")))
                if folder.is_dir() and folder not in folders:
                    folders.append(folder)
    return folders


def resolve(folders, source, quote, target):
    """The file an include names, as the compiler finds it; None when no file of the tree."""
    # A quoted include is looked for beside the including file first.
    searched = ([source.parent] if quote == '"' else []) + folders
    for folder in searched:
        candidate = pathlib.Path(os.path.normpath(folder / target))
        if candidate.is_file():
            return candidate
    return None


def relative_to(launcher, path):
    try:
        return path.relative_to(launcher).as_posix()
    except ValueError:
        return None


def header_group(name):
    """The group an outside header belongs to: a library's name, OPERATING_SYSTEM, the standard
    library (None), or "" for a header of none of them."""
    if name in STANDARD_LIBRARY:
        return None
    for library, pattern in LIBRARIES.items():
        if pattern.match(name):
            return library
    return OPERATING_SYSTEM if OS_HEADER.match(name) else ""


def outside_header_fault(layer, name):
    """Why the layer may not include the outside header `name`; None when it may."""
    group = header_group(name)
    if group is None:
        return None
    allowed = OUTSIDE_HEADERS[layer]
    if group == "":
        return "a header of no library the program uses, nor of the C++ standard library or the operating system"
    if group in allowed or (group == OPERATING_SYSTEM and name in allowed):
        return None
    if group == "the toolkit":
        return "only the shell backend (shell/gtk/) may include the toolkit"
    if group == OPERATING_SYSTEM and layer == "sync engine":
        return "the sync engine calls the operating system only through platform/"
    listed = ", ".join(sorted(allowed)) or "nothing"
    return f"the {layer} may use, beside the C++ standard library, only: {listed}"


def includes(text):
    """(line number, how the file is named) of each include directive, lines joined where a
    backslash ends one, as the compiler joins them."""
    start, pending = None, ""
    for number, line in enumerate(text.splitlines(), 1):
        start = number if start is None else start
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        logical, first = pending + line, start
        start, pending = None, ""
        directive = INCLUDE_DIRECTIVE.match(logical)
        if directive:
            yield first, re.sub(rf"^{COMMENT}", "", directive.group(1))


def violations(launcher):
    launcher = pathlib.Path(os.path.abspath(launcher))
    folders = include_folders(launcher)
    if not folders:
        return [f"launcher/: no CMake file below {launcher} sets an include folder; includes cannot be resolved"]
    found = []
    for path in sorted(launcher.rglob("*")):
        if not is_source(path) or not path.is_file():
            continue
        relative = path.relative_to(launcher).as_posix()
        if relative.split("/", 1)[0] in UNLAYERED:
            continue
        layer = layer_of(relative)
        if layer is None:
            found.append(f"launcher/{relative}: a source file in no layer folder ({', '.join(sorted(FOLDERS))})")
            continue
        for number, named in includes(path.read_text(encoding="utf-8", errors="replace")):
            match = INCLUDED_NAME.match(named)
            if not match:
                where = f"launcher/{relative}:{number}: includes {named.strip()}"
                found.append(f"{where}: a file named through a macro cannot be checked; write its name")
                continue
            quote, target = match.groups()
            where = f"launcher/{relative}:{number}: includes {quote}{target}{'>' if quote == '<' else quote}"
            resolved = resolve(folders, path, quote, target)
            if resolved is None and quote == "<":
                # Not in the tree: a header of the system or of a library.
                fault = outside_header_fault(layer, target)
                if fault:
                    found.append(f"{where}: {fault}")
                continue
            target_relative = relative_to(launcher, resolved) if resolved else None
            target_layer = layer_of(target_relative) if target_relative else None
            if target_layer is None:
                found.append(f"{where}: the include names no file of a layer folder")
            elif target_layer != layer and target_layer not in ALLOWED[layer]:
                allowed = ", ".join(sorted(ALLOWED[layer])) or "nothing else"
                found.append(f"{where}: the {layer} may include only itself and: {allowed}")
    return found


def main(argv):
    launcher = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "launcher"
    if not launcher.is_dir():
        print(f"check_layers: {launcher} is not a folder", file=sys.stderr)
        return 2
    found = violations(launcher)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layer direction", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
