#!/usr/bin/env python3
"""Writes data/Data/rig.MDB.sql, the rig database of a new program folder.

Table Rig lists the radio models the rig windows offer, taken from hamlib's own
model list (Debian's libhamlib-utils): `rigctl -l` for the models, `rigctl -m N
-L` for an Icom's default CI-V address, `rigctl -m N -u` for the serial speeds.
The ids follow the patterns the windows select by: Icom names begin "ICOM";
Kenwood (and the Elecraft radios that speak its language, "TS/ElecraftK3") ids
begin "TS"; the
older five-byte Yaesu radios "FT" with Supported; the newer text-command Yaesu
ids carry a leading blank (" FT991"); Ten-Tec ids begin "TEN". Memories (228
rows) and Banks (19 rows) must exist in full: the windows only edit rows.

Run it again after a hamlib update and commit the result; the build itself
does not need hamlib.
"""
import re
import subprocess
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "data/Data/rig.MDB.sql"

# The older radios with the five-byte binary CAT the "Yaesu" windows drive:
# hamlib's model, then the id and the name the windows know it by (the name
# decides the window's rig type). The FT-747GX and FT-757GX take their
# frequency in a block with opcode 0A (as hamlib sends it), not the 08 their
# rig type sends: listed, not supported. The FT-890 and FT-736R answer with
# status replies no rig type reads: listed, not supported.
OLD_YAESU = {
    "FT-847": ("FT847", "Yaesu FT-847", True),
    "FT-817": ("FT817", "Yaesu FT-817", True),
    "FT-857": ("FT857", "Yaesu FT-857", True),
    "FT-897": ("FT897", "Yaesu FT-897", True),
    "FT-767GX": ("FT767GX", "Yaesu FT-767GX", True),
    "FT-757GX": ("FT757GX", "Yaesu FT-757GXI", False),
    "FT-757GXII": ("FT757GXII", "Yaesu FT-757GX  Mk II", True),
    "FT-747GX": ("FT747GX", "Yaesu FT-747GX", False),
    "FT-840": ("FT840", "Yaesu FT-840", True),
    "FT-920": ("FT920", "Yaesu FT-920", True),
    "FT-990": ("FT990", "Yaesu FT-990", True),
    "FT-1000MP": ("FT1000MP", "Yaesu FT-1000MP", True),
    "MARK-VFT-1000MP": ("FT1000MPMKV", "Yaesu FT-1000MP Mk V", True),
    "MARK-VFIELDFT-1000MP": ("FT1000MPMKVF", "Yaesu FT-1000MP Mk V Field", True),
    "FT-100": ("FT100D", "Yaesu FT-100D", True),
    "FT-1000D": ("FT1000D", "Yaesu FT-1000D", True),
    "FT-900": ("FT900", "FT-900", True),
    "FT-890": ("FT890", "Yaesu FT-890", False),
    "FT-736R": ("FT736R", "Yaesu FT-736R", False),
}
# The newer radios with ";"-terminated text commands (the "Yaesu V" windows).
NEW_YAESU = {"FTDX-101D", "FTDX-101MP", "FT-991", "FT-891", "FTDX-10", "FT-710", "FTDX-3000",
             "FTDX-1200", "FT-450", "FT-950", "FTDX-5000", "FT-2000", "FTDX-9000"}

KENWOOD_SHORT = {"TS690S": "TS690", "TS440S": "TS440", "TS450S": "TS450", "TS950S": "TS950",
                 "TS940S": "TS940"}


def run(*args):
    return subprocess.run(["rigctl", *args], capture_output=True, text=True, check=False).stdout


def models():
    for line in run("-l").splitlines()[1:]:
        parts = re.split(r"\s{2,}", line.strip())
        if len(parts) < 3 or not parts[0].isdigit():
            continue
        yield int(parts[0]), parts[1], parts[2]


def max_baud(num):
    m = re.search(r"Serial speed:\s*(\d+)\.\.(\d+)", run("-m", str(num), "-u"))
    return int(m.group(2)) if m else 9600


def civ_address(num):
    text = run("-m", str(num), "-L")
    m = re.search(r'civaddr:.*?\n\s*Default: \S+, Value: (\d+)', text)
    return int(m.group(1)) if m else None


def compact(model):
    return re.sub(r"[^A-Z0-9]", "", model.upper())


def q(s):
    return "'" + s.replace("'", "''") + "'"


def main():
    rows = {}
    for num, mfg, model in models():
        if mfg == "Icom" and model.upper().startswith("IC"):
            addr = civ_address(num)
            if addr is None:
                continue
            rid = compact(model)
            rows.setdefault(rid, (rid, "ICOM " + model, max_baud(num), "$%02X" % addr, 1))
        elif mfg == "Kenwood" and model.upper().startswith("TS"):
            rid = compact(model)
            # The older radios the Kenwood windows start with "AI1" go by their
            # short ids ("TS690" for the TS-690S).
            rid = KENWOOD_SHORT.get(rid, rid)
            rows.setdefault(rid, (rid, "Kenwood " + model, max_baud(num), "", 1))
        elif mfg == "Elecraft":
            rid = "TS/Elecraft" + compact(model)
            rows.setdefault(rid, (rid, "Elecraft " + model, max_baud(num), "", 1))
        elif mfg == "Yaesu":
            name = model.upper().replace(" ", "")
            if name in OLD_YAESU:
                rid, rname, supported = OLD_YAESU[name]
                rows.setdefault(rid, (rid, rname, max_baud(num), "", supported))
            elif name in NEW_YAESU:
                rid = " " + compact(model)
                rows.setdefault(rid, (rid, "Yaesu " + model, max_baud(num), "", 1))
        elif mfg == "Ten-Tec" and model.upper() in {"TT-565 ORION", "TT-588 OMNI VII", "TT-599 EAGLE"}:
            short = {"TT-565 ORION": "Orion", "TT-588 OMNI VII": "OMNI-VII", "TT-599 EAGLE": "Eagle"}[model.upper()]
            rid = "TEN" + compact(short)
            rows.setdefault(rid, (rid, "Ten-Tec " + short, max_baud(num), "", 1))
    # The IC-731 shares the IC-735's four-byte frequency; hamlib drives it as one.
    if "IC735" in rows and "IC731" not in rows:
        r = rows["IC735"]
        rows["IC731"] = ("IC731", "ICOM IC-731", r[2], r[3], 1)
    # Ten-Tec's Pegasus has no serial CAT hamlib lists; the window reaches it by files.
    rows.setdefault("TENPEGASUS", ("TENPEGASUS", "Ten-Tec Pegasus", 57600, "", 1))

    out = ["-- Generated by scripts/gen_rig_db.py from hamlib's model list. Do not edit.",
           "CREATE TABLE Rig (Rig_ID VARCHAR(50), Rig_Name VARCHAR(50), Baud INTEGER, Address VARCHAR(10), Supported INTEGER);",
           "CREATE INDEX RIG_ID ON Rig (Rig_ID);"]
    for rid in sorted(rows):
        r = rows[rid]
        out.append("INSERT INTO Rig VALUES (%s, %s, %d, %s, %d);" % (q(r[0]), q(r[1]), r[2], q(r[3]), -1 if r[4] else 0))
    out.append("CREATE TABLE Memories (Mem_Nr INTEGER, Freq1 REAL, Mode VARCHAR(10), Remarks VARCHAR(50));")
    out.append("CREATE UNIQUE INDEX Mem_Nr ON Memories (Mem_Nr);")
    out.append("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 227) "
               "INSERT INTO Memories SELECT i, 0, '', '' FROM n;")
    out.append("CREATE TABLE Banks (Bank_Nr INTEGER, Comment VARCHAR(50));")
    out.append("CREATE UNIQUE INDEX Bank_Nr ON Banks (Bank_Nr);")
    out.append("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 18) "
               "INSERT INTO Banks SELECT i, 'Mem. Bank # ' || i FROM n;")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%d models" % len(rows))


if __name__ == "__main__":
    main()
