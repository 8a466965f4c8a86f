#!/usr/bin/env python3
"""Fails when a file of the native program includes across a layer the wrong way.

The layers, lowest first: the base (plain text and value helpers that every layer shares);
platform; the shell (its portable policy, then its GTK backend and
its self-update beside each other); the embedded assets; the launcher core; the sync engine;
the application layer (dispatcher, start-up, commands) with the process entry. A layer may
include itself and the layers listed for it below, nothing else. The CMake files say the same
beside each link; this keeps the two from drifting apart. The sync engine reaches the operating
system only through platform/, so it includes none of the system's own headers.

An include is resolved as the compiler resolves it: a quoted one beside the including file
first, then both kinds in the include folders that the CMake files set; an angle include that
names no file there is a system or library header. Every C or C++ file below launcher/ but
tests/ belongs to a layer folder.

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

# Headers of the GTK backend's toolkit: only the backend may include them.
TOOLKIT_HEADER = re.compile(r"^(gtk|gdk|gdk-pixbuf|glib|gio|webkit2|jsc|libsoup)[-/.0-9]")

# Headers of the operating system's own interface, and the layers that may not include them.
OS_HEADER = re.compile(r"^(fcntl\.h|unistd\.h|dirent\.h|sys/|linux/)")
WITHOUT_OS_HEADERS = {"sync engine"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Every suffix a C or C++ compiler takes as a source or header; "x.cpp.in" is a template of one.
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".inl"}
# Folders below launcher/ whose files belong to no layer.
UNLAYERED = ("tests",)

# target_include_directories(... ${CMAKE_CURRENT_SOURCE_DIR}/..): the folders a compiler
# searches for an include, as the CMake files below launcher/ set them.
INCLUDE_DIRECTORIES = re.compile(r"target_include_directories\s*\(([^)]*)\)", re.IGNORECASE)
FOLDER_VARIABLE = re.compile(r"\$\{(CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR|PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}([^\s\"]*)")


def is_source(path):
    suffixes = path.suffixes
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
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, target = match.groups()
            where = f"launcher/{relative}:{number}: includes {quote}{target}{'>' if quote == '<' else quote}"
            resolved = resolve(folders, path, quote, target)
            if resolved is None and quote == "<":
                # Not in the tree: a header of the system or of a library.
                if TOOLKIT_HEADER.match(target) and layer != "shell backend":
                    found.append(f"{where}: only the shell backend (shell/gtk/) may include the toolkit")
                elif OS_HEADER.match(target) and layer in WITHOUT_OS_HEADERS:
                    found.append(f"{where}: the {layer} calls the operating system only through platform/")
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
