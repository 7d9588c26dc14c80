#!/bin/sh
# Writes every generated file of Base/ from the tables in tools/data, with the date the
# shipped files carry, so that a clone of the repository alone rebuilds them byte for byte.
#   tools/regenerate_base.sh [output folder] [make_material_base program]
# Without arguments it rewrites Base/ and builds the material generator in
# $ZORVAN_BUILD_DIR (build/dev by default).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/Base}
data=$here/tools/data
# The date the shipped lists carry; change it together with the tables.
date=17.12.2026
mkdir -p "$out"
python3 "$here/tools/make_settlement_list.py" "$data/climate_sp131_2020.csv" --date "$date" -o "$out/klim_st.lib"
python3 "$here/tools/make_climate_database.py" "$data/climate_sp131_2020.csv" --date "$date" -o "$out/klimatdata.dat"
python3 "$here/tools/make_room_base.py" "$data" -o "$out"
if [ -n "$2" ]; then
  "$2" "$data/materials_sp50_2012_t1.csv" "$out/newteplmaterial.xml"
else
  "$here/tools/make_material_base.sh" "$data/materials_sp50_2012_t1.csv" "$out/newteplmaterial.xml"
fi
