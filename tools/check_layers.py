#!/usr/bin/env python3
"""Fails when a file of the native program includes across a layer the wrong way.

The layers, lowest first: the base (plain text and value helpers that every layer shares);
platform; the shell (its portable policy, then its GTK backend and
its self-update beside each other); the embedded assets; the launcher core; the sync engine;
the application layer (dispatcher, start-up, commands) with the process entry. A layer may
include itself and the layers listed for it below, nothing else. The CMake files say the same
beside each link; this keeps the two from drifting apart. The sync engine reaches the operating
system only through platform/, so it includes none of the system's own headers.

Usage: check_layers.py [launcher folder]   (default: the launcher/ beside tools/)
"""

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

# Include prefixes name the folder below launcher/ or launcher/src/ that holds the file.
INCLUDE_ROOTS = {
    "base/": "base",
    "platform/": "platform",
    "shell/": "shell",
    "shell/gtk/": "shell/gtk",
    "shell/updater/": "shell/updater",
    "assets/": "assets",
    "core/": "src/core",
    "sync/": "src/sync",
    "app/": "src/app",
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
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".in"}


def layer_of(relative):
    best = None
    for folder, layer in FOLDERS.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def included_layer(launcher, source, target):
    """The layer of a quoted include, or None when it names no file of the program."""
    for prefix in sorted(INCLUDE_ROOTS, key=len, reverse=True):
        if target.startswith(prefix):
            return layer_of(INCLUDE_ROOTS[prefix] + target[len(prefix) - 1:])
    resolved = (source.parent / target).resolve()
    try:
        return layer_of(resolved.relative_to(launcher.resolve()).as_posix())
    except ValueError:
        return None


def violations(launcher):
    found = []
    for path in sorted(launcher.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(launcher).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue  # tests, icons and the like
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, target = match.groups()
            where = f"launcher/{relative}:{number}: includes {quote}{target}{'>' if quote == '<' else quote}"
            if quote == "<":
                if TOOLKIT_HEADER.match(target) and layer != "shell backend":
                    found.append(f"{where}: only the shell backend (shell/gtk/) may include the toolkit")
                elif OS_HEADER.match(target) and layer in WITHOUT_OS_HEADERS:
                    found.append(f"{where}: the {layer} calls the operating system only through platform/")
                continue
            target_layer = included_layer(launcher, path, target)
            if target_layer is None:
                found.append(f"{where}: the include names no layer folder")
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
