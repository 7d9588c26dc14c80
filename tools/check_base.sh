#!/bin/sh
# Fails when the generated files of Base/ differ from what tools/regenerate_base.sh writes
# from tools/data: the shipped reference data must be the tables' own.
#   tools/check_base.sh <make_material_base program>
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/tools/regenerate_base.sh" "$work" "$1" >/dev/null
status=0
for file in "$work"/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$here/Base/$name"; then
    echo "Base/$name differs from what tools/data gives" >&2
    status=1
  fi
done
exit $status
