#!/usr/bin/env bash
# Times Quorvane's start-up with a log of one QSO and one of 100,000 QSOs:
# - ready: from the start of the process to the entry window ready with the log
#   loaded and shown on the log page (the time the program reports with
#   QUORVANE_TIMING);
# - quiet: from the frame first shown by the window system (mapped, as the
#   program reports it with QUORVANE_TIMING) until its main thread goes quiet,
#   that is the start of the first 300 ms in which that thread's CPU time
#   (/proc/<pid>/task/<pid>/schedstat) grows by under 3 ms (what an idle frame
#   does, the cursor's blink and the clock's tick each half second, takes up to
#   2 ms of it on a loaded machine); beside it the CPU time the main thread
#   used between the two;
# - the peak memory (the process's largest resident set).
# The program is then ended with SIGTERM, its ordinary quit.
#
# Usage: scripts/bench_startup.sh [--offscreen] [--runs N] [binary [other-binary]]
#
# By default it runs on an X display (xcb) as an operator does: on $DISPLAY when
# one is set, else on a display of its own (Xvfb with openbox, 1280x800). Given
# a second binary (e.g. the previous main's build), both start in the same run,
# interleaved (5 runs each unless --runs says otherwise), so both meet the same
# load; the machine's load average is printed with the figures. --offscreen
# runs without a display (QT_QPA_PLATFORM=offscreen). QSOS overrides the larger
# log's size. Pin it to the cores it may use: taskset -c 4,5 scripts/bench_startup.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
platform=xcb
runs=5
binaries=()
while [ $# -gt 0 ]; do
  case "$1" in
    --offscreen) platform=offscreen ;;
    --runs) runs=$2; shift ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) binaries+=("$1") ;;
  esac
  shift
done
[ ${#binaries[@]} -gt 0 ] || binaries=("${QUORVANE_BUILD_DIR:-$here/build}/src/app/quorvane")
for b in "${binaries[@]}"; do
  [ -x "$b" ] || { echo "bench_startup: $b is not an executable" >&2; exit 2; }
done
big=${QSOS:-100000}
sizes=(1 "$big")

# An X display of our own unless one is given: Xvfb on a free display number,
# with openbox as the window manager when it is installed.
if [ "$platform" = xcb ] && [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "bench_startup: Xvfb is needed for the xcb mode (or --offscreen)" >&2; exit 2; }
  display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
  done
  [ -n "$display" ] || { echo "bench_startup: no free X display number" >&2; exit 2; }
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  wm_pid=""
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm_pid=$!; sleep 0.5; fi
fi
export QT_QPA_PLATFORM=$platform

work=$(mktemp -d)
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One program folder per binary and log size: a first start makes the
# operator's log (the wizard answered), then the log is filled.
fill_log() {
  python3 - "$1" "$2" <<'PY'
import random, sqlite3, sys
path, n = sys.argv[1], int(sys.argv[2])
random.seed(7)
bands = [1.8, 3.5, 7.0, 10.1, 14.0, 18.068, 21.0, 24.89, 28.0, 50.0]
modes = ["CW", "SSB", "FT8", "RTTY", "FM"]
db = sqlite3.connect(path)
rows = []
for i in range(n):
    call = "%s%d%s" % (random.choice(["DL", "G", "JA", "K", "VK", "F", "I", "EA"]), random.randint(0, 9),
                       "".join(random.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3)))
    day = "%04d-%02d-%02d" % (2000 + i * 26 // n, random.randint(1, 12), random.randint(1, 28))
    t = "%02d%02d" % (random.randint(0, 23), random.randint(0, 59))
    rows.append((call, day, t, t, random.choice(bands), random.choice(modes), "100", "599", "579",
                 "QSO %d" % i, "", "", "", "", 0))
db.executemany("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks, "
               "User, QSLIn, QSLOut, Prop, Code) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)
db.commit()
PY
}

# One start: prints "<ready ms> <quiet ms> <main-thread CPU ms after the map> <peak KiB>".
one_start() {
  python3 - "$1" "$2" <<'PY'
import os, re, signal, subprocess, sys, threading, time
binary, home = sys.argv[1], sys.argv[2]
STILL_MS, STILL_CPU_MS, LIMIT_S = 300.0, 3.0, 30.0
env = dict(os.environ, QUORVANE_HOME=home, QUORVANE_TIMING="1")
env.pop("QUORVANE_QUIT_AFTER_MS", None)
proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
said = []
def read_stderr():
    for line in proc.stderr:
        said.append(line)
reader = threading.Thread(target=read_stderr, daemon=True)
reader.start()
ticks = os.sysconf("SC_CLK_TCK")
def main_thread_cpu_ms():
    # schedstat counts nanoseconds; stat's utime and stime only clock ticks.
    try:
        with open("/proc/%d/task/%d/schedstat" % (proc.pid, proc.pid)) as f:
            return int(f.read().split()[0]) / 1e6
    except FileNotFoundError:
        with open("/proc/%d/task/%d/stat" % (proc.pid, proc.pid)) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000.0 / ticks
def said_value(pattern):
    for line in list(said):
        m = re.search(pattern, line)
        if m:
            return m
    return None
samples, mapped, quiet, first = [], None, None, 0
deadline = time.monotonic() + LIMIT_S
try:
    while quiet is None and time.monotonic() < deadline and proc.poll() is None:
        samples.append((time.monotonic() * 1000.0, main_thread_cpu_ms()))
        if mapped is None:
            m = said_value(r"frame mapped after \d+ ms, monotonic (\d+) ms")
            if m:
                mapped = float(m.group(1))
                first = next(i for i, s in enumerate(samples) if s[0] >= mapped) if samples[-1][0] >= mapped else len(samples) - 1
        if mapped is not None:
            # From each sample on after the map, the first that begins 300 still ms.
            while first < len(samples) and samples[-1][0] - samples[first][0] >= STILL_MS:
                t0, c0 = samples[first]
                end = next(s for s in samples[first:] if s[0] - t0 >= STILL_MS)
                if end[1] - c0 < STILL_CPU_MS:
                    before = [s for s in samples if s[0] <= mapped]
                    at_map = before[-1][1] if before else samples[0][1]
                    quiet = (max(0.0, t0 - mapped), c0 - at_map)
                    break
                first += 1
        time.sleep(0.005)
finally:
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(proc.pid, 0)
    reader.join(5)
ready = said_value(r"quorvane ready after (\d+) ms")
if not ready or mapped is None or quiet is None:
    sys.stderr.write("bench_startup: %s did not report its start, map and quiet:\n%s" % (binary, "".join(said[-20:])))
    sys.exit(1)
print("%s %.0f %.0f %d" % (ready.group(1), quiet[0], quiet[1], usage.ru_maxrss))
PY
}

for i in "${!binaries[@]}"; do
  for n in "${sizes[@]}"; do
    home="$work/b$i-$n"
    mkdir -p "$home"
    QUORVANE_HOME="$home" QUORVANE_QUIT_AFTER_MS=0 QUORVANE_PROMPT_ANSWERS="text:G4ABC" \
      "${binaries[$i]}" >/dev/null 2>&1
    fill_log "$home/Logs/G4ABC.LOG" "$n"
    one_start "${binaries[$i]}" "$home" >/dev/null   # warms the file cache
  done
done

loads=()
for r in $(seq "$runs"); do
  for n in "${sizes[@]}"; do
    for i in "${!binaries[@]}"; do
      loads+=("$(cut -d' ' -f1 /proc/loadavg)")
      one_start "${binaries[$i]}" "$work/b$i-$n" >> "$work/r$i-$n"
      # The display server and the window manager take the ended program's
      # windows down meanwhile: the next start should not meet that work.
      sleep 1
    done
  done
done

# Median and range of a column of numbers.
stats() {
  sort -n | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2;
                                 printf "%s (%s-%s)", m, v[1], v[NR]}'
}

echo "Quorvane start-up on $QT_QPA_PLATFORM, $runs interleaved runs each, on cores" \
  "$(taskset -pc $$ 2>/dev/null | sed 's/.*: //') of $(nproc --all);" \
  "load average (1 min) during the runs $(printf '%s\n' "${loads[@]}" | sort -n | head -1)-$(printf '%s\n' "${loads[@]}" | sort -n | tail -1)"
printf '%-8s %-18s %-18s %-20s %-20s %s\n' "QSOs" "ready ms" "quiet after map ms" "main CPU after map ms" "peak MiB" "binary"
echo "         (each a median and its range)"
for n in "${sizes[@]}"; do
  for i in "${!binaries[@]}"; do
    ready=$(cut -d' ' -f1 "$work/r$i-$n" | stats)
    quiet=$(cut -d' ' -f2 "$work/r$i-$n" | stats)
    cpu=$(cut -d' ' -f3 "$work/r$i-$n" | stats)
    peak=$(cut -d' ' -f4 "$work/r$i-$n" | awk '{printf "%.1f\n", $1 / 1024}' | stats)
    printf '%-8s %-18s %-18s %-20s %-20s %s\n' "$n" "$ready" "$quiet" "$cpu" "$peak" "${binaries[$i]}"
  done
done
