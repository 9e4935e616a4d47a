#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole suite headless.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"

source "$top/scripts/headless-session.sh"
trap stop_headless_session EXIT
start_headless_session

cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
