#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64 into
# build-windows/ (build-windows/bin holds SerOxtDL.dll and ecuctl.exe, and,
# when a Qt for Windows is found, MirelVantor.exe with the Qt DLLs, the
# platform plugin, the dictionary and the flags beside it), then packs
# dist/MirelVantor-<version>-windows-x64.zip and, where Debian's nsis is
# installed, dist/MirelVantor-<version>-windows-x64-setup.exe.
#
# Qt for Windows is looked for in MV_QT_WINDOWS (default
# ~/.cache/mirel-vantor/qt6-windows); scripts/windows-qt.sh builds it there,
# once per machine. Without it the library and ecuctl.exe are built alone.
#
#   bash scripts/windows.sh           build and pack
#   bash scripts/windows.sh --test    also run the Windows tests under Wine
#   bash scripts/windows.sh --smoke   also start the program under Wine in
#                                     Xvfb against ecu-sim (screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD

mode=${1:-}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest zip nsis)
[ -n "$mode" ] && packages+=(wine wine64 xvfb xauth imagemagick x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -ne 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

qt="${MV_QT_WINDOWS:-$HOME/.cache/mirel-vantor/qt6-windows}"
gui=(-DMV_BUILD_GUI=OFF)
if [ -f "$qt/.mv-complete" ]; then
  echo "windows: Qt for Windows in $qt: building the program too"
  # The Linux build makes what is the same on both systems (the dictionary
  # table, the flags) and the host tools.
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build --target dictionary flags
  gui=(-DMV_BUILD_GUI=ON -DMV_QT_WINDOWS="$qt" -DCMAKE_PREFIX_PATH="$qt"
    -DMV_HOST_BUILD="$here/build"
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
else
  echo "windows: no Qt for Windows in $qt (scripts/windows-qt.sh builds it):" \
    "building SerOxtDL.dll and ecuctl.exe only"
fi

start=$(date +%s)
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" "${gui[@]}"
cmake --build build-windows -j "$(nproc 2>/dev/null || echo 2)"
echo "windows: built in $(($(date +%s) - start)) s"

version=$(sed -n 's/^project(MirelVantor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="MirelVantor-$version-windows-x64"
stage="build-windows/stage/$name"
rm -rf build-windows/stage
cmake --install build-windows --prefix "$stage" >/dev/null
# No debugging symbols in what is shipped (the C++ runtime alone has 20 MB).
find "$stage" -iname '*.dll' -o -iname '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded
mkdir -p dist
rm -f "dist/$name.zip"
(cd build-windows/stage && zip -qr "$here/dist/$name.zip" "$name")
echo "windows: dist/$name.zip ($(du -h "dist/$name.zip" | cut -f1))"

if command -v makensis >/dev/null; then
  nsis=build-windows/nsis
  rm -rf "$nsis"
  mkdir -p "$nsis"
  # Exactly the staged files, and on uninstalling exactly those.
  (cd "$stage" && find . -type f | sed 's#^\./##' | sort) >"$nsis/list"
  : >"$nsis/files.nsh"
  : >"$nsis/unfiles.nsh"
  while read -r f; do
    win=${f//\//\\}
    dir=$(dirname "$f")
    if [ "$dir" = "." ]; then out='$INSTDIR'; else out="\$INSTDIR\\${dir//\//\\}"; fi
    printf 'SetOutPath "%s"\nFile "%s"\n' "$out" "$here/$stage/$f" >>"$nsis/files.nsh"
    printf 'Delete "$INSTDIR\\%s"\n' "$win" >>"$nsis/unfiles.nsh"
  done <"$nsis/list"
  (cd "$stage" && find . -mindepth 1 -type d | sed 's#^\./##' | sort -r) | while read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$nsis/unfiles.nsh"
  done
  makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$here/$stage" \
    -DOUTFILE="$here/dist/$name-setup.exe" -X"!addincludedir $here/$nsis" \
    packaging/windows/installer.nsi
  echo "windows: dist/$name-setup.exe ($(du -h "dist/$name-setup.exe" | cut -f1))"
fi

case "$mode" in
  --test) bash scripts/windows-tests.sh build build-windows ;;
  --smoke) bash scripts/windows-smoke.sh ;;
  "") ;;
  *) echo "windows: unknown option $mode" >&2; exit 1 ;;
esac
