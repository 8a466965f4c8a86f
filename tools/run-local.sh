#!/usr/bin/env bash
# Starts the launcher; without a display it runs inside a virtual one so that it still starts.
set -euo pipefail
bin=$1
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display found; starting the launcher inside Xvfb (nothing will be visible)"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$bin"
fi
exec "$bin"
