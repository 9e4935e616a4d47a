#!/usr/bin/env bash
# Builds the phone remote's tests under ASan and UBSan (the "sanitize" preset, build-sanitize/),
# runs them, and sends the full 100,000 mutations through the remote's read().
# Usage: [ORVANE_JOBS=n] scripts/sanitize.sh [mutations]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
targets=(tst_remote_envelope tst_remote_request tst_relay_address tst_phone_remote_channel tst_phone_remote_link
         tst_remote_popover fuzz_remote talvik-orvane-relay)
cmake --preset sanitize -S "$top" >/dev/null
cmake --build "$top/build-sanitize" --parallel "${ORVANE_JOBS:-$(nproc)}" --target "${targets[@]}"
cd "$top/build-sanitize"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -R 'tst_remote_envelope|tst_remote_request|tst_relay_address|tst_phone_remote|tst_remote_popover|fuzz_remote_short'
QT_QPA_PLATFORM=offscreen bench/fuzz_remote "${1:-100000}" 30
