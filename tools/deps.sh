#!/usr/bin/env bash
# Installs whatever the build, the launcher and the tests need and this machine lacks, and the
# Debian packages named as arguments (what an on-demand target needs: make fuzz, clang and its libFuzzer).
# Idempotent, and silent when nothing is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

apt_packages=(
  g++ cmake make pkg-config ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libasio-dev libsodium-dev
  libbrotli-dev brotli libgtest-dev
  fonts-noto-core fonts-noto-cjk
  webkit2gtk-driver xvfb xauth x11-utils
  nginx minisign chromium strace python3
  "$@"
)

# Shows a command's output only when it fails.
quietly() {
  local out
  if ! out=$("$@" 2>&1); then
    printf '%s\n' "$out" >&2
    return 1
  fi
}

missing=()
for p in "${apt_packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node 20 with npm 11 comes with the machine; only a machine without any Node gets Debian's.
command -v node >/dev/null 2>&1 || missing+=(nodejs npm)

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  quietly apt-get update -qq
  quietly apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, per folder that has a lock file; reinstalled only when the lock file changed.
for dir in web e2e e2e/interface; do
  lock="$top/$dir/package-lock.json"
  [[ -f "$lock" ]] || continue
  stamp="$top/$dir/node_modules/.package-lock.json"
  if [[ ! -f "$stamp" || "$lock" -nt "$stamp" ]]; then
    echo "deps: npm ci in $dir"
    (cd "$top/$dir" && quietly npm ci --no-audit --no-fund --loglevel=error)
    mkdir -p "$top/$dir/node_modules" && touch "$stamp"
  fi
done
