#!/bin/sh
# Regenerates everything the battle ships from the tables in tools/: the data files and library
# bitmaps under resources/, and the sound files under data/.
#   tools/battleart/regenerate.sh <path to wordtank_battleart>
# (or: cmake --build build --target regenerate_battle_data)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:?usage: regenerate.sh <path to wordtank_battleart>}
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$tool" generate "$root/resources"
"$root/tools/battlesounds/make_sounds.sh" "$root/data"
