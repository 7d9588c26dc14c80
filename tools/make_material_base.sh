#!/bin/sh
# Builds the generator and writes Base/newteplmaterial.xml from the material table.
#   tools/make_material_base.sh [path/to/materials_sp50_2012_t1.csv] [output]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
csv=${1:-$here/tools/data/materials_sp50_2012_t1.csv}
out=${2:-$here/Base/newteplmaterial.xml}
build=${ZORVAN_BUILD_DIR:-$here/build/dev}
cmake --build "$build" --target make_material_base
"$build/bin/make_material_base" "$csv" "$out"
