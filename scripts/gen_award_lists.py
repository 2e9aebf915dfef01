#!/usr/bin/env python3
"""Writes the award register templates of a log's award folder with their
reference lists filled in:

- TPL/DXCC.TPL.sql: every DXCC entity of TrustedQSL's config.xml (number, name,
  deleted flag) with its main prefix from cty.csv (Debian hamradio-files);
- TPL/WAE.TPL.sql: the European entities of cty.csv (Turkey as European Turkey,
  without the Sovereign Base Areas on Cyprus), plus the regions that count for
  WAE only, each under its entity number + 1000;
- TPL/WAZ.TPL.sql: the forty CQ zones.

The same DXCC list is what the list update reads as TPL/DXCC.tpl (file names are
looked up without regard to case). The output is stable: running the script
again on the same sources gives the same files, which are committed.

usage: gen_award_lists.py OUTDIR [--cty cty.csv] [--tqsl config.xml]
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

WORKED = """CREATE TABLE Worked (Country VARCHAR(50), Callsign VARCHAR(15), "Date" DATETIME, Band DOUBLE,
  Mode VARCHAR(12), Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0, Code INTEGER);
CREATE INDEX Worked_Code ON Worked (Code);
"""

# Regions that count for WAE only: (entity number, name, prefix). They are
# stored under the entity number + 1000. Kosovo is listed under its own entity
# and under Serbia, where QSOs made before it became an entity were counted.
WAE_ONLY = [
    (259, "Bear Island", "JW/B"),
    (279, "Shetland Islands", "GM/S"),
    (248, "Sicily", "IT9"),
    (206, "United Nations Vienna", "4U1V"),
    (522, "Kosovo", "Z6"),
    (296, "Kosovo", "YU8"),
]

# The Sovereign Base Areas on Cyprus do not count for WAE.
WAE_EXCLUDED = {283}

# Zones whose entities all have their main prefix in another zone.
ZONE_PREFIXES = {2: "VE8 VY0 VO2", 3: "K6 K7 VE7", 4: "K0 K5 K9 VE4 VE5"}

# A prefix the DXCC window reads as the mark of an old list: never written.
OLD_LIST_MARK = "FT2Z"

ZONES = [
    "Northwestern Zone of North America", "Northeastern Zone of North America",
    "Western Zone of North America", "Central Zone of North America", "Eastern Zone of North America",
    "Southern Zone of North America", "Central American Zone", "West Indies Zone",
    "Northern Zone of South America", "Western Zone of South America", "Central Zone of South America",
    "Southwest Zone of South America", "Southeast Zone of South America", "Western Zone of Europe",
    "Central European Zone", "Eastern Zone of Europe", "Western Zone of Siberia", "Central Siberian Zone",
    "Eastern Siberian Zone", "Balkan Zone", "Southwestern Zone of Asia", "Southern Zone of Asia",
    "Central Zone of Asia", "Eastern Zone of Asia", "Japanese Zone", "Southeastern Zone of Asia",
    "Philippine Zone", "Indonesian Zone", "Western Zone of Australia", "Eastern Zone of Australia",
    "Central Pacific Zone", "New Zealand Zone", "Northwestern Zone of Africa", "Northeastern Zone of Africa",
    "Central Zone of Africa", "Equatorial Zone of Africa", "Eastern Zone of Africa", "South African Zone",
    "Madagascar Zone", "North Atlantic Zone",
]


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def read_tqsl(path):
    """code -> (name, deleted) for every entity above 0."""
    out = {}
    for ent in ET.parse(path).getroot().iter("entity"):
        if "arrlId" not in ent.attrib:
            continue
        code = int(ent.attrib["arrlId"])
        if code <= 0:
            continue
        name = (ent.text or "").strip()
        if name.upper().endswith("(DELETED)"):
            name = name[: -len("(DELETED)")].strip()
        out[code] = (name, ent.attrib.get("deleted") == "1")
    return out


def read_cty(path):
    """Entities of cty.csv in file order: dicts of primary prefix, name, code, continent, CQ zone."""
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            prim, name, adif, cont, cq = line.split(",", 9)[:5]
            out.append({"primary": prim.lstrip("*"), "wae": prim.startswith("*"), "name": name,
                        "code": int(adif), "cont": cont, "cq": int(cq)})
    return out


def clean_prefix(p):
    p = p.upper()[:5]
    return "" if p == OLD_LIST_MARK else p


def dxcc_sql(tqsl, cty):
    first = {}
    for e in cty:
        if not e["wae"] and e["code"] not in first:
            first[e["code"]] = e
    lines = ["-- DXCC award register of a log: the entity list and the worked slots.",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE DXCC (Country VARCHAR(50), Prefix VARCHAR(10), Status VARCHAR(10), Code INTEGER,"
             " CQZone INTEGER);",
             WORKED.rstrip()]
    for code in sorted(tqsl):
        name, deleted = tqsl[code]
        e = first.get(code)
        prefix = clean_prefix(e["primary"]) if e else ""
        zone = e["cq"] if e else 0
        status = "Deleted" if deleted else "DXCC"
        lines.append("INSERT INTO DXCC VALUES (%s, %s, %s, %d, %d);"
                     % (sql_text(name[:50]), sql_text(prefix), sql_text(status), code, zone))
    return "\n".join(lines) + "\n"


def wae_sql(tqsl, cty):
    lines = ["-- WAE award register of a log: the European entities, the regions that count",
             "-- for WAE only (entity number + 1000) and the worked slots.",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE WAE (Country VARCHAR(50), Prefix VARCHAR(10), Status VARCHAR(10), Code INTEGER,"
             " CQZone INTEGER);",
             WORKED.rstrip()]
    rows = {}
    for e in cty:
        if e["wae"] or e["cont"] != "EU" or e["code"] in WAE_EXCLUDED or e["code"] in rows:
            continue
        name = "European Turkey" if e["code"] == 390 else e["name"]
        deleted = tqsl.get(e["code"], ("", False))[1]
        rows[e["code"]] = (name, clean_prefix(e["primary"]), "Deleted" if deleted else "WAE", e["cq"])
    if 390 not in rows:
        rows[390] = ("European Turkey", "TA1", "WAE", 20)
    zones = {e["code"]: e["cq"] for e in cty}
    for code, name, prefix in WAE_ONLY:
        rows[code + 1000] = (name, prefix, "WAE", zones.get(code, 0))
    for code in sorted(rows):
        name, prefix, status, zone = rows[code]
        lines.append("INSERT INTO WAE VALUES (%s, %s, %s, %d, %d);"
                     % (sql_text(name), sql_text(prefix), sql_text(status), code, zone))
    return "\n".join(lines) + "\n"


def waz_sql(cty):
    lines = ["-- WAZ award register of a log: the CQ zones and the worked slots.",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE WAZ (Zone INTEGER, Description VARCHAR(50), Prefix VARCHAR(50));",
             "CREATE TABLE WAZWorked (Zone INTEGER, Callsign VARCHAR(15), \"Date\" DATETIME, Band DOUBLE,"
             " Mode VARCHAR(12),",
             "  Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);",
             "CREATE INDEX WAZWorked_Zone ON WAZWorked (Zone);"]
    for zone, description in enumerate(ZONES, start=1):
        prefixes = []
        for e in cty:
            p = e["primary"]
            if e["cq"] == zone and not e["wae"] and p not in prefixes:
                if len(" ".join(prefixes + [p])) > 50:
                    break
                prefixes.append(p)
        if not prefixes and zone in ZONE_PREFIXES:
            prefixes = [ZONE_PREFIXES[zone]]
        lines.append("INSERT INTO WAZ VALUES (%d, %s, %s);"
                     % (zone, sql_text(description), sql_text(" ".join(prefixes))))
    return "\n".join(lines) + "\n"


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--cty", default="/usr/share/hamradio-files/cty.csv")
    ap.add_argument("--tqsl", default="/usr/share/TrustedQSL/config.xml")
    args = ap.parse_args()
    tqsl = read_tqsl(args.tqsl)
    cty = read_cty(args.cty)
    os.makedirs(args.outdir, exist_ok=True)
    write(os.path.join(args.outdir, "DXCC.TPL.sql"), dxcc_sql(tqsl, cty))
    write(os.path.join(args.outdir, "WAE.TPL.sql"), wae_sql(tqsl, cty))
    write(os.path.join(args.outdir, "WAZ.TPL.sql"), waz_sql(cty))
    return 0


if __name__ == "__main__":
    sys.exit(main())
