#!/usr/bin/env bash
# Cross-builds Qt for Windows (qtbase: Core, Gui, Widgets, PrintSupport,
# Network for the single-instance socket, the windows platform plugin) with
# Debian's mingw-w64, once per machine, into MV_QT_WINDOWS.
#
# The source is Debian's own source package of the Qt the Linux build uses
# (apt-get source qt6-base), so Debian's host tools (moc, rcc, uic from
# qt6-base-dev-tools) serve as the host Qt and need no build of their own.
# Slow (about an hour on two cores): run it in the background, e.g.
#   nice bash scripts/windows-qt.sh > /tmp/windows-qt.log 2>&1 &
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

prefix="${MV_QT_WINDOWS:-$HOME/.cache/mirel-vantor/qt6-windows}"
work="${MV_QT_WORK:-$HOME/.cache/mirel-vantor/qt6-windows-work}"
jobs="${MV_QT_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] &&
  [ -f "$prefix/.mv-complete" ]; then
  echo "windows-qt: Qt for Windows already in $prefix"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(cmake ninja-build perl g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-base-dev dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -ne 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The version of the host tools decides the version of the source.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${host_version%%+*}
upstream=${upstream#*:}
mkdir -p "$work"
src="$work/qtbase-everywhere-src-$upstream"

if [ ! -d "$src" ]; then
  # Debian's source of the same version, from the archive the machine uses.
  if ! ls "$work"/qt6-base_*.orig.tar.* >/dev/null 2>&1; then
    if ! apt-get source --help >/dev/null 2>&1 || ! (cd "$work" && apt-get source --download-only "qt6-base=$host_version"); then
      list=/etc/apt/sources.list.d/mirel-vantor-src.sources
      echo "windows-qt: adding deb-src for Debian's archive ($list)"
      uris=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2-)
      uris=${uris:-http://deb.debian.org/debian}
      codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
      printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uris" "$codename" "$codename" | $SUDO tee "$list" >/dev/null
      $SUDO apt-get update
      (cd "$work" && apt-get source --download-only "qt6-base=$host_version")
    fi
  fi
  tar -C "$work" -xf "$work"/qt6-base_*.orig.tar.*
fi

# Debian's source leaves out src/3rdparty/wintab (tablet input: off below).
# Qt's PDF writer is used for the handover report: nothing to mend in 6.4.

build="$work/build-$upstream"
cmake -G Ninja -S "$src" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DMV_QT_WINDOWS="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR= \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_widgets=ON -DFEATURE_printsupport=ON \
  -DFEATURE_network=ON -DINPUT_ssl=no -DFEATURE_schannel=OFF -DFEATURE_openssl=OFF \
  -DFEATURE_windeployqt=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql_sqlite=OFF
nice -n 15 cmake --build "$build" --parallel "$jobs"
cmake --install "$build"
# Qt's licence texts go with the DLLs the program ships.
for licence in LICENSES LICENSE.LGPL3 LICENSE.LGPLv3; do
  [ -e "$src/$licence" ] && cp -r "$src/$licence" "$prefix/"
done
touch "$prefix/.mv-complete"
echo "windows-qt: Qt for Windows installed in $prefix"
