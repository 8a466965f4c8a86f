#!/usr/bin/env bash
# Installs whatever the build, the launcher and the tests need and this machine lacks.
# Idempotent, and silent when nothing is missing.
#
#   tools/deps.sh          Debian packages (through sudo when not root), then the npm packages
#   tools/deps.sh PKG…     the same, and these Debian packages too (what an on-demand target
#                          needs: make fuzz, clang and its libFuzzer)
#   tools/deps.sh --build  what `make build` needs: stops with one line when a Debian package
#                          is missing, then installs the interface's npm packages if stale
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# What configuring and building everything (the tests' programs too) calls for.
build_packages=(
  g++ cmake make pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libasio-dev libsodium-dev
  libbrotli-dev libgtest-dev
  minisign strace python3
)
# What running the launcher, the tests and the benchmarks calls for besides.
other_packages=(
  ca-certificates brotli
  fonts-noto-core fonts-noto-cjk fonts-liberation fonts-noto-color-emoji
  webkit2gtk-driver xvfb xauth x11-utils
  nginx chromium
)

# Shows a command's output only when it fails.
quietly() {
  local out
  if ! out=$("$@" 2>&1); then
    printf '%s\n' "$out" >&2
    return 1
  fi
}

# Prints those of the given Debian packages that are not installed, plus Debian's Node when
# the machine has none (Node 20 with npm comes with the machine otherwise).
missing_packages() {
  local p status missing=()
  for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
  echo "${missing[*]}"
}

install_packages() {
  local packages=("$@") as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "deps: not root and no sudo: as root, run: apt-get install ${packages[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "deps: installing ${packages[*]}"
  quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${packages[@]}"
}

# npm packages, per folder that has a lock file; reinstalled only when the lock file changed.
npm_packages() {
  local dir lock stamp
  for dir in "$@"; do
    lock="$top/$dir/package-lock.json"
    [[ -f "$lock" ]] || continue
    stamp="$top/$dir/node_modules/.package-lock.json"
    if [[ ! -f "$stamp" || "$lock" -nt "$stamp" ]]; then
      echo "deps: npm ci in $dir"
      (cd "$top/$dir" && quietly npm ci --no-audit --no-fund --loglevel=error)
      mkdir -p "$top/$dir/node_modules" && touch "$stamp"
    fi
  done
}

case "${1:-}" in
  --build)
    read -ra missing <<<"$(missing_packages "${build_packages[@]}")"
    if ((${#missing[@]})); then
      echo "build: missing Debian packages ${missing[*]}; run \`make deps\` first, which installs them" >&2
      exit 1
    fi
    npm_packages web
    ;;
  -*)
    echo "usage: tools/deps.sh [--build | PACKAGE…]" >&2
    exit 2
    ;;
  *)
    read -ra missing <<<"$(missing_packages "${build_packages[@]}" "${other_packages[@]}" "$@")"
    ((${#missing[@]} == 0)) || install_packages "${missing[@]}"
    npm_packages web e2e e2e/interface
    ;;
esac
