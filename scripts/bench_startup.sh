#!/usr/bin/env bash
# Times Quorvane's start-up with a log of 100,000 QSOs: from the start of the
# process to the entry window ready with the log loaded and shown on the log page.
# Prints the time the program reports, the wall time of the whole run (start-up
# and shut-down) and the peak memory. Usage: scripts/bench_startup.sh [binary]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-${QUORVANE_BUILD_DIR:-$here/build}/src/app/quorvane}
qsos=${QSOS:-100000}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# A first start makes the operator's log (the first-run wizard is answered).
QUORVANE_HOME="$home" QUORVANE_QUIT_AFTER_MS=0 QUORVANE_PROMPT_ANSWERS="text:G4ABC" "$binary" 2>/dev/null

python3 - "$home/Logs/G4ABC.LOG" "$qsos" <<'PY'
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
print("log:", db.execute("SELECT COUNT(*) FROM LOG").fetchone()[0], "QSOs")
PY

out=$(QUORVANE_HOME="$home" QUORVANE_QUIT_AFTER_MS=0 QUORVANE_TIMING=1 /usr/bin/time -v "$binary" 2>&1 >/dev/null)
echo "$out" | grep -E "ready after" || { echo "$out"; exit 1; }
echo "$out" | grep -E "Elapsed \(wall clock\)|Maximum resident set size"
