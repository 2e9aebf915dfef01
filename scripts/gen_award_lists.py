#!/usr/bin/env python3
"""Writes the award register templates of a log's award folder with their
reference lists filled in:

- TPL/DXCC.TPL.sql: every DXCC entity of TrustedQSL's config.xml (number, name,
  deleted flag) with its main prefix from cty.csv (Debian hamradio-files);
- TPL/WAE.TPL.sql: the European entities of cty.csv (Turkey as European Turkey,
  without the Sovereign Base Areas on Cyprus), plus the regions that count for
  WAE only, each under its entity number + 1000;
- TPL/WAZ.TPL.sql: the forty CQ zones;
- TPL/IOTA.TPL.sql: every IOTA reference of cqrlog-data's iota.tbl, placed at
  the position of its prefix's entity in cty.csv;
- TPL/USA.TPL.sql: the 50 states and their counties from TrustedQSL's
  config.xml (its county labels: "St. Louis", "DeKalb", "DuPage");
- TPL/VHF.TPL.sql: the grid-square register with the 324 Maidenhead fields
  AA to RR and the view ALLFields;
- TPL/ISLANDS.TPL.sql, TPL/WAB.TPL.sql, TPL/QSL.TPL.sql: the island, WAB and
  QSL registers (the island lists hold marked sample rows only);
- Data/User.TPL.sql: the user award register with the WAJA and CANADA lists
  of config.xml (written to OUTDIR/../Data).

The same DXCC list is what the list update reads as TPL/DXCC.tpl (file names are
looked up without regard to case). The output is stable: running the script
again on the same sources gives the same files, which are committed.

usage: gen_award_lists.py OUTDIR [--cty cty.csv] [--tqsl config.xml] [--iota iota.tbl]
"""
import argparse
import os
import re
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


def read_cty_positions(path):
    """(prefix, lat, lng) of every primary prefix and alias prefix of cty.csv,
    east and north positive."""
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.strip().split(",")
            if len(parts) < 10:
                continue
            lat, lon = float(parts[6]), -float(parts[7])
            out.append((parts[0].lstrip("*"), lat, lon))
            for alias in parts[9].rstrip(";").split():
                if alias.startswith("="):
                    continue
                alias = re.split(r"[(\[<{~]", alias)[0]
                if alias:
                    out.append((alias, lat, lon))
    return out


def position_of(prefix, positions):
    best = None
    for p, lat, lon in positions:
        if prefix.startswith(p) and (best is None or len(p) > len(best[0])):
            best = (p, lat, lon)
    return (best[1], best[2]) if best else (0.0, 0.0)


def iota_sql(iota_path, positions):
    lines = ["-- IOTA award register of a log: the reference list, the worked references",
             "-- (one row per reference, band and mode group) and the version of the list.",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE IOTA (REF VARCHAR(5), Island VARCHAR(100), PFX VARCHAR(20), Lat DOUBLE, Lng DOUBLE,"
             " Zoom INTEGER, Deleted YESNO DEFAULT 0);",
             "CREATE INDEX IOTA_REF ON IOTA (REF);",
             "CREATE TABLE Worked (REF VARCHAR(5), Callsign VARCHAR(15), \"Date\" DATETIME, Band DOUBLE,"
             " Mode VARCHAR(12),",
             "  Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);",
             "CREATE INDEX Worked_REF ON Worked (REF);",
             "CREATE TABLE VERSION (DatabaseVersion VARCHAR(20), LastUpdated VARCHAR(20));",
             "INSERT INTO VERSION (DatabaseVersion, LastUpdated) VALUES ('1', '2026-01-01');"]
    seen = set()
    with open(iota_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split("|")
            if len(parts) < 3 or not re.match(r"^[A-Z]{2}-\d{3}$", parts[0]):
                continue
            ref = parts[0].replace("-", "")
            if ref in seen:
                continue
            seen.add(ref)
            prefix = parts[2].strip()
            lookup = re.split(r"[^A-Z0-9]", prefix.upper())[0]
            lat, lng = position_of(lookup, positions) if lookup else (0.0, 0.0)
            lines.append("INSERT INTO IOTA VALUES (%s, %s, %s, %.2f, %.2f, 6, 0);"
                         % (sql_text(ref), sql_text(parts[1].strip()[:100]), sql_text(prefix[:20]), lat, lng))
    return "\n".join(lines) + "\n"


def tqsl_enums(path, field_id):
    """dependency -> [(value, label)] of one field of config.xml."""
    out = {}
    for field in ET.parse(path).getroot().iter("field"):
        if field.attrib.get("Id") != field_id:
            continue
        for enums in field.findall("enums"):
            out[enums.attrib.get("dependency")] = [(e.attrib["value"], (e.text or "").strip()) for e in enums]
    return out


def usa_sql(tqsl_path):
    states = []
    for dep, items in tqsl_enums(tqsl_path, "US_STATE").items():
        states.extend((v, label) for v, label in items if v != "DC")
    states.sort()
    counties = tqsl_enums(tqsl_path, "US_COUNTY")
    lines = ["-- US award register of a log: the 50 states, the worked states (one row per",
             "-- state, band and mode) and the counties (one row each).",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE States (State VARCHAR(2), Name VARCHAR(30), eConfirmed YESNO DEFAULT 0);",
             "CREATE TABLE Worked (State VARCHAR(2), Callsign VARCHAR(15), \"Date\" DATETIME, Band DOUBLE,"
             " Mode VARCHAR(12),",
             "  Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);",
             "CREATE INDEX Worked_State ON Worked (State);",
             "CREATE TABLE Counties (County VARCHAR(50), Stab VARCHAR(2), Callsign VARCHAR(15), \"Date\" DATETIME,"
             " Band DOUBLE,",
             "  Mode VARCHAR(12), Confirmed YESNO DEFAULT 0);",
             "CREATE INDEX Counties_Stab_County ON Counties (Stab, County);",
             "CREATE VIEW AllStates AS SELECT State, Name FROM States ORDER BY State;"]
    for code, name in states:
        lines.append("INSERT INTO States (State, Name) VALUES (%s, %s);" % (sql_text(code), sql_text(name)))
    for code, _ in states:
        for _, label in counties.get(code, []):
            lines.append("INSERT INTO Counties (County, Stab) VALUES (%s, %s);" % (sql_text(label), sql_text(code)))
    return "\n".join(lines) + "\n"


ISLAND_TABLES = ["CISA", "DDI", "IOCA", "DIFO", "DIFM", "IIA", "ILIA", "DIEI", "DIE", "DIB", "DIP", "RRC",
                 "IOSA", "OZI", "USI", "SPIA"]

# No public list of these programmes is at hand: each written programme gets a
# few sample rows, marked as such in Island, for the operator to replace.
ISLAND_SAMPLES = {
    "IOCA": ["CI001", "CI002", "CI003"],
    "IIA": ["SA001", "SA002", "TP001"],
    "IOSA": ["CL01", "CL02", "NH01"],
    "USI": ["ME001", "ME001L", "ME002", "NY001"],
}


def vhf_sql():
    lines = ["-- Grid-square award register of a log: one row per square, band and mode, and",
             "-- the 324 Maidenhead fields (longitude letter first).",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE Worked (Locator VARCHAR(4), Callsign VARCHAR(15), \"Date\" DATETIME, Band DOUBLE,"
             " Mode VARCHAR(12), Prop VARCHAR(6),",
             "  Confirmed YESNO DEFAULT 0, Field VARCHAR(2), eConfirmed YESNO DEFAULT 0);",
             "CREATE INDEX Worked_Locator ON Worked (Locator);",
             "CREATE INDEX Worked_Field ON Worked (Field);",
             "CREATE TABLE fields (field VARCHAR(2) PRIMARY KEY);"]
    letters = "ABCDEFGHIJKLMNOPQR"
    names = [a + b for a in letters for b in letters]
    for i in range(0, len(names), 18):
        lines.append("INSERT INTO fields (field) VALUES " + ", ".join("(%s)" % sql_text(n) for n in names[i:i + 18]) + ";")
    lines.append("CREATE VIEW ALLFields AS SELECT field FROM fields ORDER BY field;")
    return "\n".join(lines) + "\n"


def islands_sql():
    lines = ["-- Island award register of a log: one table per island programme, one row",
             "-- per island (rows marked \"sample\" stand in for the programme's list).",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand."]
    for t in ISLAND_TABLES:
        lines.append("CREATE TABLE %s (REF VARCHAR(10), Island VARCHAR(60), Callsign VARCHAR(15), \"Date\" DATETIME,"
                     " Band DOUBLE, Mode VARCHAR(12), Confirmed YESNO DEFAULT 0);" % t)
        lines.append("CREATE INDEX %s_REF ON %s (REF);" % (t, t))
        for ref in ISLAND_SAMPLES.get(t, []):
            lines.append("INSERT INTO %s (REF, Island) VALUES (%s, %s);" % (t, sql_text(ref), sql_text("sample " + ref)))
    return "\n".join(lines) + "\n"


# The WAB area prefixes: the 100 km squares of the British national grid that
# hold land, and the Irish grid letters C, D, H and J (Northern Ireland).
WAB_PREFIXES = ("C D H J HP HT HU HW HX HY HZ NA NB NC ND NF NG NH NJ NK NL NM NN NO NR NS NT NU"
                " NW NX NY NZ OV SC SD SE SH SJ SK SM SN SO SP SR SS ST SU SV SW SX SY SZ TA TF TG"
                " TL TM TQ TR TV").split()


def wab_sql():
    lines = [
        "-- WAB award register of a log: one row per worked area and station, the",
        "-- books of callsigns, and the list of area prefixes.",
        "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
        "CREATE TABLE WAB (Area VARCHAR(4), Callsign VARCHAR(15), County VARCHAR(50), \"Date\" DATETIME,"
        " Band DOUBLE, Authority VARCHAR(50));",
        "CREATE INDEX WAB_Area ON WAB (Area);",
        "CREATE TABLE Books (Callsign VARCHAR(15), Book VARCHAR(10));",
        "CREATE INDEX Books_Callsign ON Books (Callsign);",
        "CREATE TABLE Prefixes (Prefix VARCHAR(2));"]
    for p in WAB_PREFIXES:
        lines.append("INSERT INTO Prefixes (Prefix) VALUES (%s);" % sql_text(p))
    lines.append("CREATE VIEW AllFields AS SELECT Prefix FROM Prefixes ORDER BY Prefix;")
    return "\n".join(lines) + "\n"


def qsl_sql():
    return "\n".join([
        "-- QSL register of a log: the cards received and the QSL managers.",
        "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
        "CREATE TABLE QSLCards (No INTEGER PRIMARY KEY, Country VARCHAR(50), Callsign VARCHAR(15), \"Date\" DATETIME,"
        " Band DOUBLE,",
        "  Mode VARCHAR(12), Locator VARCHAR(8), State VARCHAR(2), County VARCHAR(50), IOTA VARCHAR(6),"
        " Member VARCHAR(30),",
        "  CQZ VARCHAR(4), ITUZ VARCHAR(4));",
        "CREATE INDEX QSLCards_Callsign ON QSLCards (Callsign);",
        "CREATE TABLE Manager (DX VARCHAR(15), Manager VARCHAR(15), Address VARCHAR(255), G_BUR YESNO DEFAULT 0,"
        " G_DIR YESNO DEFAULT 0,",
        "  Updated DATETIME);",
        "CREATE INDEX Manager_DX ON Manager (DX);",
        "CREATE VIEW ShowManager AS SELECT DX, Manager, Address, G_BUR, G_DIR, Updated FROM Manager;",
        "CREATE VIEW showall AS SELECT Country, Callsign, \"Date\", Band, Mode, Locator, State, County, IOTA, Member,"
        " CQZ, ITUZ, No",
        "  FROM QSLCards ORDER BY No;"]) + "\n"


def user_sql(tqsl_path):
    lines = ["-- The user award register a log starts from: the award list Configure and",
             "-- two reference lists (WAJA prefectures, Canadian provinces).",
             "-- Made by scripts/gen_award_lists.py; do not edit by hand.",
             "CREATE TABLE Configure (Table_Name VARCHAR(50), Compare_Field VARCHAR(50), Compare_Criteria VARCHAR(255),"
             " Allow_Checking YESNO DEFAULT 0);"]
    lists = [("WAJA", "Prefecture", tqsl_enums(tqsl_path, "JA_PREFECTURE").get(None, [])),
             ("CANADA", "Province", tqsl_enums(tqsl_path, "CA_PROVINCE").get(None, []))]
    for table, what, items in lists:
        lines.append("CREATE TABLE %s (REF VARCHAR(4), %s VARCHAR(40), Callsign VARCHAR(15), \"Date\" DATETIME,"
                     " Band DOUBLE, Mode VARCHAR(12), Confirmed YESNO DEFAULT 0);" % (table, what))
        lines.append("INSERT INTO Configure VALUES (%s, '', '', 0);" % sql_text(table))
        for value, label in items:
            lines.append("INSERT INTO %s (REF, %s) VALUES (%s, %s);" % (table, what, sql_text(value), sql_text(label)))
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
    ap.add_argument("--iota", default="/usr/share/cqrlog/ctyfiles/iota.tbl")
    args = ap.parse_args()
    tqsl = read_tqsl(args.tqsl)
    cty = read_cty(args.cty)
    os.makedirs(args.outdir, exist_ok=True)
    write(os.path.join(args.outdir, "DXCC.TPL.sql"), dxcc_sql(tqsl, cty))
    write(os.path.join(args.outdir, "WAE.TPL.sql"), wae_sql(tqsl, cty))
    write(os.path.join(args.outdir, "WAZ.TPL.sql"), waz_sql(cty))
    write(os.path.join(args.outdir, "IOTA.TPL.sql"), iota_sql(args.iota, read_cty_positions(args.cty)))
    write(os.path.join(args.outdir, "USA.TPL.sql"), usa_sql(args.tqsl))
    write(os.path.join(args.outdir, "VHF.TPL.sql"), vhf_sql())
    write(os.path.join(args.outdir, "ISLANDS.TPL.sql"), islands_sql())
    write(os.path.join(args.outdir, "WAB.TPL.sql"), wab_sql())
    write(os.path.join(args.outdir, "QSL.TPL.sql"), qsl_sql())
    data = os.path.join(args.outdir, os.pardir, "Data")
    os.makedirs(data, exist_ok=True)
    write(os.path.join(data, "User.TPL.sql"), user_sql(args.tqsl))
    return 0


if __name__ == "__main__":
    sys.exit(main())
