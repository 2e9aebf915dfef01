#!/usr/bin/env python3
"""Makes data/Data/modes.txt and data/Data/satellites.txt from public reference data.

modes.txt: one "logmode,ADIFMODE" line per mode the log may hold (at most 10
characters, the width of the log's Mode field); the second column is empty when
the log mode is an ADIF MODE itself. The ADIF MODE/SUBMODE pairs come from
TrustedQSL's config.xml (package trustedqsl); the log's own short forms for long
ADIF submodes are appended.

satellites.txt: one satellite name a line, from cqrlog-data's sat_name.tab,
followed by the names TrustedQSL's config.xml adds.

Both files hold at most 301 entries, the size of the program's tables.

Usage: scripts/gen_modes_sats.py [--config PATH] [--satnames PATH] [--out DIR]
"""
import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

MAX_ROWS = 301
LOG_MODE_WIDTH = 10

# Modes an operator picks most; they head the list the options dialog shows.
COMMON_FIRST = ["SSB", "USB", "LSB", "CW", "AM", "FM", "RTTY", "FT8", "FT4", "PSK31",
                "PSK63", "JT65", "JT9", "MSK144", "Q65", "SSTV", "OLIVIA", "MFSK16"]

# Short log forms of ADIF submodes that do not fit the Mode field, and of the
# ADIF modes TrustedQSL does not list yet (DYNAMIC, MTONE, FSK).
LOG_SHORT_FORMS = [
    ("DV", "DIGITALVOICE"),
    ("OL 4/125", "OLIVIA"), ("OL 4/250", "OLIVIA"), ("OL 8/250", "OLIVIA"),
    ("OL 8/500", "OLIVIA"), ("OL 16/500", "OLIVIA"), ("OL 16/1000", "OLIVIA"),
    ("OL 32/1000", "OLIVIA"),
    ("OPERA-BEAC", "OPERA"),
    ("DYNAMIC", ""), ("VARA SAT", "DYNAMIC"), ("VARA FM 1", "DYNAMIC"), ("VARA FM 9", "DYNAMIC"),
    ("MTONE", ""), ("SCAMP_OO_S", "MTONE"),
    ("FSK", ""), ("SCAMP_VS", "FSK"),
]


def find_config():
    default = "/usr/share/TrustedQSL/config.xml"
    if os.path.exists(default):
        return default
    try:
        files = subprocess.run(["dpkg", "-L", "trustedqsl"], capture_output=True, text=True,
                               check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        files = []
    for f in files:
        if f.lower().endswith("/config.xml"):
            return f
    sys.exit("TrustedQSL's config.xml not found: install the trustedqsl package or pass --config")


def adif_pairs(config_path):
    """(log mode, ADIF MODE or "") for every ADIF mode and submode in config.xml."""
    root = ET.parse(config_path).getroot()
    pairs = []
    for m in root.iter("adifmode"):
        mode = (m.get("adif-mode") or "").strip().upper()
        sub = (m.get("adif-submode") or "").strip().upper()
        if not mode:
            continue
        if sub and sub != mode:
            pairs.append((sub, mode))
        else:
            pairs.append((mode, ""))
    return pairs


def build_modes(config_path):
    pairs = adif_pairs(config_path) + LOG_SHORT_FORMS
    by_mode = {}
    for log_mode, adif in pairs:
        by_mode.setdefault(log_mode.upper(), (log_mode, adif))
    rows, seen = [], set()

    def add(log_mode, adif):
        key = log_mode.upper()
        if key in seen or len(log_mode) > LOG_MODE_WIDTH or "," in log_mode or "," in adif:
            return
        seen.add(key)
        rows.append(f"{log_mode},{adif}")

    for name in COMMON_FIRST:
        if name in by_mode:
            add(*by_mode[name])
    for log_mode, adif in pairs:
        add(log_mode, adif)
    if len(rows) > MAX_ROWS:
        sys.exit(f"modes.txt would hold {len(rows)} rows; the table holds {MAX_ROWS}")
    return rows


def build_satellites(satnames_path, config_path):
    names, seen = [], set()

    def add(name):
        name = name.strip()
        if name and name.upper() not in seen:
            seen.add(name.upper())
            names.append(name)

    with open(satnames_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            add(line.split("|", 1)[0])
    root = ET.parse(config_path).getroot()
    for s in root.iter("satellite"):
        add(s.get("name") or "")
    if len(names) > MAX_ROWS:
        sys.exit(f"satellites.txt would hold {len(names)} names; the list holds {MAX_ROWS}")
    return names


def write_lines(path, lines):
    with open(path, "w", encoding="cp1252", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--config", help="TrustedQSL config.xml")
    ap.add_argument("--satnames", default="/usr/share/cqrlog/ctyfiles/sat_name.tab",
                    help="cqrlog-data sat_name.tab")
    ap.add_argument("--out", default=os.path.join(here, "..", "data", "Data"))
    args = ap.parse_args()
    config = args.config or find_config()
    if not os.path.exists(args.satnames):
        sys.exit(f"{args.satnames} not found: install the cqrlog-data package or pass --satnames")
    os.makedirs(args.out, exist_ok=True)
    modes = build_modes(config)
    sats = build_satellites(args.satnames, config)
    write_lines(os.path.join(args.out, "modes.txt"), modes)
    write_lines(os.path.join(args.out, "satellites.txt"), sats)
    print(f"modes.txt: {len(modes)} rows; satellites.txt: {len(sats)} names")


if __name__ == "__main__":
    main()
