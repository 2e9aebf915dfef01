#!/usr/bin/env python3
"""Makes data/Data/modes.txt and data/Data/satellites.txt from public reference data.

modes.txt: one "logmode,ADIFMODE" line per mode the log may hold (at most 10
characters, the width of the log's Mode field); the second column is empty when
the log mode is an ADIF MODE itself. The ADIF MODE/SUBMODE pairs come from
TrustedQSL's config.xml (package trustedqsl); the log's own short forms for long
ADIF submodes, then the rest of the ADIF MODE/SUBMODE enumeration, are appended.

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


# The ADIF specification's MODE enumeration (3.1.4) with each mode's SUBMODEs.
# TrustedQSL's list lags behind it (VARA HF, FST4W, FREEDV, DMR, M17, ...), and
# a log mode missing here converts to an empty ADIF MODE.
ADIF_MODES = {
    "AM": [], "ARDOP": [], "ATV": [], "CHIP": ["CHIP64", "CHIP128"], "CLO": [], "CONTESTI": [],
    "CW": ["PCW"],
    "DIGITALVOICE": ["C4FM", "DMR", "DSTAR", "FREEDV", "M17"],
    "DOMINO": ["DOM-M", "DOM4", "DOM5", "DOM8", "DOM11", "DOM16", "DOM22", "DOM44", "DOM88",
               "DOMINOEX", "DOMINOF"],
    "DYNAMIC": ["VARA HF", "VARA SATELLITE", "VARA FM 1200", "VARA FM 9600"],
    "FAX": [], "FM": [], "FSK441": [], "FT8": [],
    "HELL": ["FMHELL", "FSKHELL", "HELL80", "HELLX5", "HELLX9", "HFSK", "PSKHELL", "SLOWHELL"],
    "ISCAT": ["ISCAT-A", "ISCAT-B"],
    "JT4": ["JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G"],
    "JT6M": [],
    "JT9": ["JT9-1", "JT9-2", "JT9-5", "JT9-10", "JT9-30", "JT9A", "JT9B", "JT9C", "JT9D", "JT9E",
            "JT9E FAST", "JT9F", "JT9F FAST", "JT9G", "JT9G FAST", "JT9H", "JT9H FAST"],
    "JT44": [],
    "JT65": ["JT65A", "JT65B", "JT65B2", "JT65C", "JT65C2"],
    "MFSK": ["FSQCALL", "FST4", "FST4W", "FT4", "JS8", "JTMS", "MFSK4", "MFSK8", "MFSK11", "MFSK16",
             "MFSK22", "MFSK31", "MFSK32", "MFSK64", "MFSK64L", "MFSK128", "MFSK128L", "Q65"],
    "MSK144": [], "MT63": [],
    "MTONE": ["SCAMP_OO", "SCAMP_OO_SLW"],
    "OLIVIA": ["OLIVIA 4/125", "OLIVIA 4/250", "OLIVIA 8/250", "OLIVIA 8/500", "OLIVIA 16/500",
               "OLIVIA 16/1000", "OLIVIA 32/1000"],
    "OPERA": ["OPERA-BEACON", "OPERA-QSO"],
    "PAC": ["PAC2", "PAC3", "PAC4"], "PAX": ["PAX2"], "PKT": [],
    "PSK": ["8PSK125", "8PSK125F", "8PSK125FL", "8PSK250", "8PSK250F", "8PSK250FL", "8PSK500",
            "8PSK500F", "8PSK1000", "8PSK1000F", "8PSK1200F", "FSK31", "PSK10", "PSK31", "PSK63",
            "PSK63F", "PSK63RC4", "PSK63RC5", "PSK63RC10", "PSK63RC20", "PSK63RC32", "PSK125",
            "PSK125C12", "PSK125R", "PSK125RC10", "PSK125RC12", "PSK125RC16", "PSK125RC4",
            "PSK125RC5", "PSK250", "PSK250C6", "PSK250R", "PSK250RC2", "PSK250RC3", "PSK250RC5",
            "PSK250RC6", "PSK250RC7", "PSK500", "PSK500C2", "PSK500C4", "PSK500R", "PSK500RC2",
            "PSK500RC3", "PSK500RC4", "PSK800C2", "PSK800RC2", "PSK1000", "PSK1000C2", "PSK1000R",
            "PSK1000RC2", "PSKAM10", "PSKAM31", "PSKAM50", "PSKFEC31", "QPSK31", "QPSK63", "QPSK125",
            "QPSK250", "QPSK500", "SIM31"],
    "PSK2K": [], "Q15": [],
    "QRA64": ["QRA64A", "QRA64B", "QRA64C", "QRA64D", "QRA64E"],
    "ROS": ["ROS-EME", "ROS-HF", "ROS-MF"],
    "RTTY": ["ASCI"], "RTTYM": [],
    "SSB": ["LSB", "USB"], "SSTV": [], "T10": [],
    "THOR": ["THOR-M", "THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22", "THOR25X4",
             "THOR50X1", "THOR50X2", "THOR100"],
    "THRB": ["THRBX", "THRBX1", "THRBX2", "THRBX4", "THROB1", "THROB2", "THROB4"],
    "TOR": ["AMTORFEC", "GTOR", "NAVTEX", "SITORB"],
    "V4": [], "VOI": [], "WINMOR": [], "WSPR": [],
}


def adif_enumeration():
    """(log mode, ADIF MODE or "") for every MODE and SUBMODE of the ADIF list."""
    pairs = []
    for mode, subs in ADIF_MODES.items():
        pairs.append((mode, ""))
        pairs += [(sub, mode) for sub in subs]
    return pairs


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
    pairs = adif_pairs(config_path) + LOG_SHORT_FORMS + adif_enumeration()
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
