#!/usr/bin/env bash
# Fails when the build found a dependency whose Debian package scripts/setup.sh does not install,
# either itself or as a hard dependency (Depends/Pre-Depends) of a package it lists.
# Usage: scripts/check-packages.sh BUILD_DIR   (a configured build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-packages.sh BUILD_DIR}
setup=${SETUP_SCRIPT:-scripts/setup.sh}
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "check-packages: no $cache (configure first)" >&2; exit 2; }

# Files that stand for each dependency the build found (libcups ships no .pc file on Debian: its
# library, as FindCups found it, stands for it).
files=()
while IFS= read -r line; do
  name=${line%%_DIR:*}
  dir=${line#*=}
  for f in "$dir/${name}Config.cmake" "$dir/$(echo "$name" | tr 'A-Z' 'a-z')-config.cmake"; do
    if [ -f "$f" ]; then files+=("$f"); break; fi
  done
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$cache")
for pc in sqlite3 libsodium freexl; do
  files+=("$(pkg-config --variable=pcfiledir "$pc")/$pc.pc")
done
while IFS= read -r line; do
  files+=("${line#*=}")
done < <(grep -E '^(JPEG_LIBRARY_RELEASE|CUPS_LIBRARIES):FILEPATH=/' "$cache")

# Packages that setup.sh lists, and everything they hard-depend on.
mapfile -t listed < <("$setup" --list)
declare -A covered=()
queue=("${listed[@]}")
while [ ${#queue[@]} -gt 0 ]; do
  p=${queue[0]}; queue=("${queue[@]:1}")
  [ -n "${covered[$p]:-}" ] && continue
  covered[$p]=1
  deps=$(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$p" 2>/dev/null || true)
  while IFS= read -r d; do
    d=$(echo "$d" | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g')
    [ -n "$d" ] && [ -z "${covered[$d]:-}" ] && queue+=("$d")
  done < <(echo "$deps" | tr ',|' '\n\n')
done

status=0
declare -A seen=()
for f in "${files[@]}"; do
  owner=$(dpkg -S "$f" 2>/dev/null | head -1 | cut -d: -f1 || true)
  if [ -z "$owner" ]; then
    real=$(readlink -f "$f")
    owner=$(dpkg -S "$real" 2>/dev/null | head -1 | cut -d: -f1 || true)
  fi
  if [ -z "$owner" ]; then
    echo "check-packages: no Debian package holds $f" >&2; status=1; continue
  fi
  [ -n "${seen[$owner]:-}" ] && continue
  seen[$owner]=1
  if [ -z "${covered[$owner]:-}" ]; then
    echo "check-packages: $owner (holds $f) is not installed by $setup; add it there" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-packages: ${#seen[@]} packages found by the build, all installed by $setup"
exit $status
