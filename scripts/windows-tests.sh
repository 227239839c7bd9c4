#!/usr/bin/env bash
# The Windows build's tests under Wine:
#  1. the unit tests of the Qt-free parts (ctest in the Windows build folder,
#     each test program run by Wine);
#  2. end to end: ecuctl.exe under Wine against the Linux ecu-sim, through a
#     COM port of the Wine prefix mapped to ecu-sim's pseudo-terminal. The
#     same commands are run by the Linux ecuctl against a second ecu-sim; the
#     two outputs, exit codes and ECU command logs must be the same.
# Usage: scripts/windows-tests.sh [LINUX_BUILD [WINDOWS_BUILD]]
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build}
windows=${2:-build-windows}

export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/mirel-vantor/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true

echo "== Windows unit tests under Wine =="
[ "${MV_SKIP_UNIT:-}" = 1 ] || ctest --test-dir "$windows" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"

echo "== ecuctl.exe under Wine against ecu-sim on COM7 =="
work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  rm -f "$WINEPREFIX/dosdevices/com7"
}
trap cleanup EXIT

# Starts ecu-sim with its command log at $1, its port's symlink at $2.
start_sim() {
  "$linux/bin/ecu-sim" --engine off --log "$1" --link "$2" >/dev/null 2>&1 &
  sims+=($!)
  for _ in $(seq 100); do [ -e "$2" ] && return 0; sleep 0.05; done
  echo "ecu-sim did not start" >&2
  return 1
}

commands=(
  "identify"
  "get 56"
  "set 56 2500"
  "get 56"
  "get 25"
  "set 61 2 120"
  "get 61"
  "read @DIR@/Niccolò/ecu.dmr"
  "set 56 3000"
  "write @DIR@/Niccolò/ecu.dmr"
  "get 56"
  "get 99"
)

# Runs every command with the given ecuctl; output and exit codes to $2.
run_all() {
  local ecuctl=$1 out=$2 dir=$3
  : >"$out"
  for c in "${commands[@]}"; do
    local line=${c//@DIR@/$dir}
    # shellcheck disable=SC2086
    set +e
    $ecuctl $line >>"$out" 2>&1
    echo "exit $? ($c)" >>"$out"
    set -e
  done
  tr -d '\r' <"$out" >"$out.unix" && mv "$out.unix" "$out"
}

# A folder whose name is not ASCII: paths must keep every character.
mkdir -p "$work/Niccolò"
export LC_ALL=C.UTF-8

start_sim "$work/linux.log" "$work/linux-port"
XDG_DATA_HOME="$work/linux-data" SEROXT_PORT="$work/linux-port" \
  run_all "$linux/bin/ecuctl" "$work/linux.out" "$work"
mv "$work/Niccolò/ecu.dmr" "$work/linux.dmr"

start_sim "$work/windows.log" "$work/windows-port"
ln -sf "$(readlink -f "$work/windows-port")" "$WINEPREFIX/dosdevices/com7"
windir=$(winepath -w "$work" 2>/dev/null)
SEROXT_PORT=COM7 run_all "wine $windows/bin/ecuctl.exe" "$work/windows.out" "$windir"
mv "$work/Niccolò/ecu.dmr" "$work/windows.dmr"

status=0
# The port's and the folder's names are all that may differ.
W="$work" perl -pi -e 's/\Q$ENV{W}\E\/linux-port/PORT/g; s/\/dev\/pts\/\d+/PORT/g; s/\Q$ENV{W}\E/DIR/g; s/^port COM\d+$/port PORT/' \
  "$work/linux.out"
W="$windir" perl -pi -e 's/COM7/PORT/g; s/\Q$ENV{W}\E/DIR/g; s/^port COM\d+$/port PORT/' "$work/windows.out"
if ! diff -u "$work/linux.out" "$work/windows.out"; then
  echo "windows-tests: ecuctl.exe printed something else than ecuctl" >&2
  status=1
fi
if ! diff -u "$work/linux.log" "$work/windows.log"; then
  echo "windows-tests: the ECU saw other commands from ecuctl.exe" >&2
  status=1
fi
if ! cmp -s <(tr -d '\r' <"$work/linux.dmr") <(tr -d '\r' <"$work/windows.dmr"); then
  echo "windows-tests: the parameter files differ" >&2
  diff <(tr -d '\r' <"$work/linux.dmr") <(tr -d '\r' <"$work/windows.dmr") | head -20 >&2
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "windows-tests: ecuctl.exe and ecuctl agree: $(grep -c . "$work/windows.log") commands"
  cat "$work/windows.out"
fi
exit "$status"
