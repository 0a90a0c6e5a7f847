#!/usr/bin/env bash
# A file that must not compile: tests/szesnastobitowe.cpp, every writer of a 16-bit number given
# a wider type. The compiler must refuse each call marked "odrzucona", once for each of the
# types the file tries, each error opening with the sentence that names the 16-bit range, and
# must find nothing else to say.
# Usage: bez_kompilacji.sh COMPILER SOURCE_FOLDER
set -euo pipefail
kompilator=$1
zrodla=$2
plik=$zrodla/tests/szesnastobitowe.cpp
zdanie='every number of the object file is a signed 16-bit value, -32768 to 32767'

# Every error, not the first few: gcc and clang name the option differently.
if "$kompilator" --version | grep -q clang; then bez_granicy=-ferror-limit=0; else bez_granicy=-fmax-errors=0; fi
if wynik=$("$kompilator" -std=c++17 -fsyntax-only "$bez_granicy" -I"$zrodla/core" -I"$zrodla/persist" \
    -I"$zrodla/console" "$plik" 2>&1); then
  echo "FAILED: $plik compiled" >&2
  exit 1
fi
typy=$(grep -c 'Zapis::Kazdy(wy,' "$plik")
oczekiwane=$(( $(grep -c '// odrzucona$' "$plik") * typy ))
# Each refusal is one "static assertion failed" (gcc) or "static assertion failed due to" /
# "static_assert failed" (clang) error with the sentence.
bledy=$(grep -E 'error: static.assert(ion)? failed' <<< "$wynik" || true)
z_zdaniem=$(grep -c -F "$zdanie" <<< "$bledy" || true)
wszystkie=$(grep -c 'error:' <<< "$wynik" || true)
if [ "$z_zdaniem" -ne "$oczekiwane" ] || [ "$wszystkie" -ne "$oczekiwane" ]; then
  echo "FAILED: expected $oczekiwane errors, each with the sentence; got $z_zdaniem with it of $wszystkie:" >&2
  echo "$wynik" | head -n 40 >&2
  exit 1
fi
# The first error a user meets is that sentence.
pierwszy=$(grep -m1 'error:' <<< "$wynik")
if ! grep -q -F "$zdanie" <<< "$pierwszy"; then
  echo "FAILED: the first error is not the sentence: $pierwszy" >&2
  exit 1
fi
echo "$oczekiwane calls refused, each with: $zdanie"
