#!/usr/bin/env bash
# Builds the Debian package into build/ (build/kesvar_VERSION_ARCH.deb); install it with
# apt install ./build/kesvar_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB
