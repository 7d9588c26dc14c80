#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
# Arguments are passed to the program ("New", "Open" or a project file).
source "$(dirname "$0")/scripts/common.sh"
install_missing
build "$ROOT/build/release" Release -DZORVAN_BUILD_TESTS=OFF -DZORVAN_BUILD_BENCH=OFF
exec "$ROOT/build/release/bin/zorvan" "$@"
