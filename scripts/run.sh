#!/usr/bin/env bash
# Installs what is needed, builds, and starts the application.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
exec "$top/build/src/app/talvik-orvane" "$@"
