#!/usr/bin/env bash
# Starts the stand-in studio on the address local builds have built in, then the launcher;
# the studio stops when the launcher ends. Without a display the launcher runs inside Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$1

studio_log=$(mktemp)
node "$top/tools/studio/server.mjs" --keep-sessions >"$studio_log" 2>&1 &
studio=$!
trap 'kill "$studio" 2>/dev/null || true; wait "$studio" 2>/dev/null || true; rm -f "$studio_log"' EXIT
for _ in $(seq 100); do
  [[ -s "$studio_log" ]] && break
  kill -0 "$studio" 2>/dev/null || { echo "run: the stand-in studio did not start:"; cat "$studio_log"; exit 1; }
  sleep 0.1
done
echo "run: stand-in studio: $(head -n 1 "$studio_log")"
cat <<'ACCOUNTS'
run: demo accounts of the stand-in studio:
run:   player / moss-and-tide-1    owns Moss Harbor and Tidewright
run:   admin / lantern-keeper-2    owns every game
run:   wanderer                    "Continue with Google": approve it on the stand-in's /device page
ACCOUNTS

# A self-update ends the launcher and starts the new one from the same file, as a process of
# its own: the studio stays until no process runs that file any more.
real_bin=$(realpath "$bin")
launcher_running() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [[ "$(readlink "$exe" 2>/dev/null)" == "$real_bin" ]] && return 0
  done
  return 1
}

status=0
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display found; starting the launcher inside Xvfb (nothing will be visible)"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" || status=$?
else
  "$bin" || status=$?
fi
while launcher_running; do sleep 1; done
exit "$status"
