#!/usr/bin/env bash
# Runs the console offscreen against the simulated interface for a while, then times its frames.
#   console_rig.sh [orvi43.exe] [seconds] [tick_rig]
# Prints the console's CPU use over the run, then tick_rig's frame timing.
set -euo pipefail

exe=${1:-build/bin/orvi43.exe}
seconds=${2:-60}
rig=${3:-build/bench/tick_rig}

[[ -x $exe ]] || { echo "no console at $exe" >&2; exit 2; }
[[ -x $rig ]] || { echo "no tick_rig at $rig" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/console_rig.XXXXXX")
pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/drive_c" "$work/sim"
printf 'RIG00001\tORVI USB-DMX rig\n' >"$work/sim/devices"

QT_QPA_PLATFORM=offscreen ORVI_D2XX_SIM="$work/sim" ORVI_DRIVE_C="$work/drive_c" \
  "$exe" >"$work/console.log" 2>&1 &
pid=$!
t0=$(date +%s.%N)

sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "console exited early; its output:" >&2
  cat "$work/console.log" >&2
  exit 1
fi

# CPU time so far: utime and stime, fields 14 and 15 of stat (counted after the command name).
stat=$(<"/proc/$pid/stat")
t1=$(date +%s.%N)
read -r -a f <<<"${stat##*) }"
ticks=$((f[11] + f[12]))
hz=$(getconf CLK_TCK)

# One SIGTERM ends the console without a dialog; the loop only waits for it.
for _ in $(seq 100); do kill -TERM "$pid" 2>/dev/null || break; sleep 0.1; kill -0 "$pid" 2>/dev/null || break; done
if kill -0 "$pid" 2>/dev/null; then
  echo "console did not exit within 10 s of SIGTERM" >&2
  exit 1
fi
set +e; wait "$pid"; rc=$?; set -e
pid=

awk -v t="$ticks" -v hz="$hz" -v a="$t0" -v b="$t1" -v rc="$rc" 'BEGIN {
  wall = b - a; cpu = t / hz
  printf "console: %.1f s wall, %.2f s cpu (%.2f%% of one core), exit %d after SIGTERM\n", wall, cpu, 100 * cpu / wall, rc
}'
"$rig" --frames-from "$work/sim"
