#!/usr/bin/env bash
# Compiles every source of the windows (not linking) with mingw-w64 for
# Windows, against the Linux Qt's headers (Qt's headers are the same on both
# systems but for its build configuration). It finds what would not build for
# Windows in the window code (a path as wchar_t handed to a narrow-text
# function, a POSIX-only call) without a Qt for Windows at hand, which
# scripts/windows-qt.sh takes about an hour to build. Prints the errors and
# fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."

qt=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
includes=(-I"$qt")
for module in QtCore QtGui QtWidgets QtNetwork QtPrintSupport; do includes+=(-I"$qt/$module"); done
for dir in platform model logging calibration ecu link tools texts ui report config monitor files \
  vehicles app app/pictures; do
  includes+=(-I"$dir")
done
export MV_CHECK_FLAGS="-std=c++20 -fsyntax-only -DMV_VERSION=\"1.0\" -DECU_LINK_LIBRARY_FILE=\"SerOxtDL.dll\" ${includes[*]}"

# The shapelib reader is Linux-only: the Windows build reads the table itself.
sources=$(ls app/*.cpp app/pictures/*.cpp ui/*.cpp texts/*.cpp config/*.cpp monitor/*.cpp \
  files/*.cpp report/*.cpp vehicles/*.cpp tools/ReportCommand.cpp | grep -v ShapelibFile.cpp)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export MV_CHECK_OUT=$out
# shellcheck disable=SC2016
printf '%s\n' $sources | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} sh -c \
  'x86_64-w64-mingw32-g++-posix $MV_CHECK_FLAGS "$1" >/dev/null 2>"$MV_CHECK_OUT/$(echo "$1" | tr / _)" || true' _ {}
failed=0
for f in $sources; do
  said="$out/$(echo "$f" | tr / _)"
  if grep -q "error" "$said"; then
    echo "== $f"
    grep -A3 "error" "$said" | head -20
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "windows-gui-check: the window code does not compile for Windows" >&2
  exit 1
fi
echo "windows-gui-check: $(printf '%s\n' $sources | wc -l) window sources compile for Windows"
