#!/usr/bin/env bash
# The install right after the main job, as a user makes it: run_catalogue.sh's own build steps
# (with --build-only, in a fresh build folder), `cmake --install` of that folder into a fresh
# prefix, then what the prefix holds: the three programs, which run as the build's own do; every
# installed header, which compiles on its own from the prefix; and the package, which the
# consumer project (tests/konsument) finds, builds against and runs with.
set -euo pipefail
testy=$(cd "$(dirname "$0")" && pwd)
dane=$testy/dane
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Fails with what the step printed.
krok() {
  local opis=$1 status=0
  shift
  "$@" > "$folder/krok.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$folder/krok.txt" >&2
    echo "instalacja.sh: $opis failed (status $status)" >&2
    exit 1
  fi
}
nie() { echo "instalacja.sh: $*" >&2; exit 1; }

# A test runs beside others: a few build jobs, unless the caller chose.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
krok "the main job's build" "$testy/../run_catalogue.sh" --build-only "$folder/build"
krok "the install" cmake --install "$folder/build" --prefix "$folder/prefix"
prefix=$folder/prefix

# The programs, and nothing else under bin.
[ "$(ls "$prefix/bin" | tr '\n' ' ')" = "catalogue_builder catalogue_check catalogue_reloader " ] ||
  nie "bin holds: $(ls "$prefix/bin" | tr '\n' ' ')"
mkdir "$folder/run"
cd "$folder/run"
"$prefix/bin/catalogue_builder" < /dev/null > builder.txt 2> bledy.txt || nie "the builder failed: $(cat bledy.txt)"
cmp -s builder.txt "$dane/builder_wyjscie.txt" || nie "the installed builder's output differs"
cmp -s proba1.txt "$dane/proba1.txt" || nie "the installed builder's proba1.txt differs"
"$prefix/bin/catalogue_reloader" < /dev/null > reloader.txt 2> bledy.txt || nie "the reloader failed: $(cat bledy.txt)"
cmp -s reloader.txt "$dane/reloader_wyjscie.txt" || nie "the installed reloader's output differs"
cmp -s proba2.txt "$dane/proba1.txt" || nie "the installed reloader's proba2.txt differs"
[ "$("$prefix/bin/catalogue_check" proba2.txt)" = "proba2.txt: 2 collections, 4 titles, 4 copies" ] ||
  nie "the installed checker does not find proba2.txt sound"

# Each header on its own, as a user's file includes it first.
naglowki=$(cd "$prefix/include/pdc" && ls)
[ -n "$naglowki" ] || nie "no header was installed"
for naglowek in $naglowki; do
  echo "#include <pdc/$naglowek>" > naglowek.cpp
  "${CXX:-c++}" -std=c++17 -fsyntax-only -I"$prefix/include" -I"$prefix/include/pdc" naglowek.cpp \
    2> bledy.txt || nie "the installed <pdc/$naglowek> does not compile on its own: $(cat bledy.txt)"
done

krok "the consumer project against the installed package" "$testy/konsument.sh" --prefix "$prefix"
echo "installed right after the main job: 3 programs, $(echo "$naglowki" | wc -w) headers, the pdc package"
