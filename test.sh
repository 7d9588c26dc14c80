#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite with
# Qt's offscreen platform.
source "$(dirname "$0")/scripts/common.sh"
install_missing
build "$ROOT/build/test" Release -DZORVAN_WERROR=ON
export QT_QPA_PLATFORM=offscreen
cd "$ROOT/build/test"
ctest --output-on-failure --parallel "$(nproc)" "$@"
