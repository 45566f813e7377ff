#!/usr/bin/env bash
# Compiles scripts/make_icon.cpp and draws resources/icon.png with it. Needs no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC -Wall -Wextra -Werror "$root/scripts/make_icon.cpp" -o "$work/make_icon" \
    $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/make_icon" "${1:-$root/resources/icon.png}"
