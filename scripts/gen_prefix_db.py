#!/usr/bin/env python3
"""Builds the prefix database (tables Prefix, UserCallsigns, IssueNr) from public
reference data:

- cty.csv (Debian hamradio-files): entities, prefixes, exact calls ("="), zones,
  continents, positions and UTC offsets (longitude and offset are west-positive
  there, so both are turned round);
- TrustedQSL's config.xml: entity numbers with their validity and deletion dates;
- cqrlog-data's CountryDel.tab (prefixes of deleted entities) and
  CallResolution.tbl (special calls valid only between two dates).

usage: gen_prefix_db.py OUT [OUT...] [--cty cty.csv] [--tqsl config.xml]
                        [--cqrlog DIR]
Every OUT receives the same database; each is written to a temporary file first
and renamed into place, so a failed run never leaves a half-written file.
"""
import argparse
import datetime
import os
import re
import sqlite3
import sys
import xml.etree.ElementTree as ET

FAR_FUTURE = "9999-12-31"
DXCC_START = "1945-11-15"

SCHEMA = """
CREATE TABLE Prefix (
  PX VARCHAR(20), "Date" DATETIME, DelDate DATETIME, Continent VARCHAR(2),
  Country VARCHAR(60), CQZ INTEGER, ITUZ INTEGER, Status VARCHAR(10), PLen INTEGER,
  Position VARCHAR(6), Code INTEGER, Capital VARCHAR(50), Map VARCHAR(50),
  Remarks VARCHAR(255), TimeOffset REAL);
CREATE TABLE UserCallsigns (
  PX VARCHAR(20), "Date" DATETIME, DelDate DATETIME, Continent VARCHAR(2),
  Country VARCHAR(60), CQZ INTEGER, ITUZ INTEGER, Status VARCHAR(10), PLen INTEGER,
  Position VARCHAR(6), Code INTEGER, Capital VARCHAR(50), Map VARCHAR(50),
  Remarks VARCHAR(255), TimeOffset REAL);
CREATE TABLE IssueNr (Nr INTEGER, Release_Date VARCHAR(20));
CREATE INDEX Prefix_PX ON Prefix (PX);
CREATE INDEX UserCallsigns_PX ON UserCallsigns (PX);
"""

COLUMNS = ("PX", "Date", "DelDate", "Continent", "Country", "CQZ", "ITUZ", "Status", "PLen",
           "Position", "Code", "Capital", "Map", "Remarks", "TimeOffset")


def locator(lat, lon):
    """6-character Maidenhead locator of a point (lon east-positive)."""
    lon = min(max(lon + 180.0, 0.0), 359.9999)
    lat = min(max(lat + 90.0, 0.0), 179.9999)
    a = "ABCDEFGHIJKLMNOPQRSTUVWX"
    return (a[int(lon // 20)] + a[int(lat // 10)] + str(int((lon % 20) // 2)) + str(int(lat % 10))
            + a[int((lon % 2) * 12)] + a[int((lat % 1) * 24)])


def read_tqsl(path):
    """arrlId -> (valid, last valid day or None, deleted)"""
    out = {}
    root = ET.parse(path).getroot()
    for ent in root.iter("entity"):
        if "arrlId" not in ent.attrib:
            continue
        code = int(ent.attrib["arrlId"])
        valid = ent.attrib.get("valid", DXCC_START + " ")[:10]
        last = None
        if "invalid" in ent.attrib:
            first_invalid = datetime.date.fromisoformat(ent.attrib["invalid"][:10])
            last = (first_invalid - datetime.timedelta(days=1)).isoformat()
        out[code] = (valid, last, ent.attrib.get("deleted") == "1", (ent.text or "").strip())
    return out


OVERRIDE = re.compile(r"\((\d+)\)|\[(\d+)\]|<([-\d.]+)/([-\d.]+)>|\{(\w+)\}|~([-\d.]+)~")


def split_override(item):
    """'K1ABC(5)[8]' -> ('K1ABC', {'cq': 5, 'itu': 8})"""
    m = re.match(r"^([^(\[<{~]+)(.*)$", item)
    base, rest = m.group(1), m.group(2)
    ov = {}
    for o in OVERRIDE.finditer(rest):
        if o.group(1):
            ov["cq"] = int(o.group(1))
        elif o.group(2):
            ov["itu"] = int(o.group(2))
        elif o.group(3):
            ov["lat"], ov["lon"] = float(o.group(3)), -float(o.group(4))
        elif o.group(5):
            ov["cont"] = o.group(5)
        elif o.group(6):
            ov["tz"] = -float(o.group(6))
    return base.upper(), ov


def read_cty(path):
    """Entities of cty.csv in file order."""
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            f10 = line.split(",", 9)
            prim, name, adif, cont, cq, itu, lat, lon, tz, items = f10
            out.append({
                "primary": prim, "wae": prim.startswith("*"), "name": name, "code": int(adif),
                "cont": cont, "cq": int(cq), "itu": int(itu), "lat": float(lat), "lon": -float(lon),
                "tz": -float(tz), "items": items.rstrip(";").split(),
            })
    return out


def expand_pattern(p):
    """'4W[02-9]' -> 4W0 4W2 ... 4W9; names with '(...)' are not real prefixes."""
    if "(" in p:
        return []
    m = re.match(r"^([^\[]*)\[([^\]]+)\](.*)$", p)
    if not m:
        return [p]
    head, cls, tail = m.groups()
    chars = []
    i = 0
    while i < len(cls):
        if i + 2 < len(cls) and cls[i + 1] == "-":
            chars += [chr(c) for c in range(ord(cls[i]), ord(cls[i + 2]) + 1)]
            i += 3
        else:
            chars.append(cls[i])
            i += 1
    out = []
    for c in chars:
        out += expand_pattern(head + c + tail)
    return out


DATE_TOKEN = re.compile(r"(\d{4})[/-](\d{1,2})[/-](\d{1,2})|(\d{1,2})/(\d{1,2})/(\d{4})")


def _iso(m):
    """A date token as YYYY-MM-DD, or None when it names no real day."""
    if m.group(1):
        y, mo, d = int(m.group(1)), int(m.group(2)), int(m.group(3))
    else:
        d, mo, y = int(m.group(4)), int(m.group(5)), int(m.group(6))
    try:
        return datetime.date(y, mo, d).isoformat()
    except ValueError:
        return None


def parse_window(text):
    """'2005/09/01-2005/09/30' -> (start or None, end or None)

    The source writes most windows as YYYY/MM/DD-YYYY/MM/DD, but a few rows carry
    a stray '=' or '-', a one-digit day, a DD/MM/YYYY date or an ISO end date; each
    date is read where it stands rather than making the row never valid. A single
    date after a leading '-' is an end date, otherwise a start date."""
    text = text.strip().lstrip("=").strip()
    dates = [d for d in (_iso(m) for m in DATE_TOKEN.finditer(text)) if d]
    if len(dates) >= 2:
        # A few windows are written end first; a record valid on no day at all
        # would be of no use, so the two dates are put in order.
        return min(dates[0], dates[1]), max(dates[0], dates[1])
    if len(dates) == 1:
        return (None, dates[0]) if text.startswith("-") else (dates[0], None)
    return None, None


CALL_TEXT = re.compile(r"^[A-Z0-9/]+$")
NO_CREDIT = re.compile(r"\(no DXCC credit!?\)", re.IGNORECASE)


def coordinate(text, negative):
    """'37.5N' -> 37.5, '10W' -> -10.0; None when the source leaves it blank."""
    text = text.strip()
    if not text:
        return None
    return float(text[:-1]) * (-1 if text.endswith(negative) else 1)


def proper(name):
    return " ".join(w[:1].upper() + w[1:].lower() for w in name.split())


def build(args):
    tqsl = read_tqsl(args.tqsl)
    cty = read_cty(args.cty)
    prefix_rows = []
    user_rows = []
    version = None

    def row(px, start, end, cont, country, cq, itu, status, plen, lat, lon, code, remarks, tz):
        return (px, start, end, cont, country, cq, itu, status, plen, locator(lat, lon), code, "", "",
                remarks, tz)

    parents = {e["code"]: e for e in cty if not e["wae"]}
    for e in cty:
        code = e["code"]
        valid, last, deleted, _ = tqsl.get(code, (DXCC_START, None, False, ""))
        start, end = valid, last or FAR_FUTURE
        status = "Deleted" if deleted else "DXCC"
        parent = parents.get(code, e)
        country = parent["name"]
        # Regions that count only for the WAE list belong to their DXCC entity;
        # the region's own name is kept as the remark.
        remarks = e["name"] if e["wae"] else ""
        if not e["wae"]:
            prefix_rows.append(row(e["primary"].upper(), start, end, e["cont"], country, e["cq"], e["itu"],
                                   status, 99, e["lat"], e["lon"], code, "", e["tz"]))
        for item in e["items"]:
            exact = item.startswith("=")
            px, ov = split_override(item.lstrip("="))
            if px.startswith("VER") and exact:
                version = version or (px[3:] if len(px) > 3 else None)
                continue
            if not CALL_TEXT.match(px):
                continue  # no callsign can ever be looked up under it
            r = row(px, start, end, ov.get("cont", e["cont"]), country, ov.get("cq", e["cq"]),
                    ov.get("itu", e["itu"]), status, len(px) if exact else 0, ov.get("lat", e["lat"]),
                    ov.get("lon", e["lon"]), code, remarks, ov.get("tz", e["tz"]))
            if exact:
                user_rows.append(r)
            elif px == "KG4" and code == 105:
                # KG4 with a two-letter suffix is Guantanamo Bay; longer KG4 calls are US calls.
                prefix_rows.append(r[:8] + (5,) + r[9:])
            else:
                prefix_rows.append(r)

    # Deleted entities: their main record and prefixes, valid until the deletion.
    deleted_file = os.path.join(args.cqrlog, "CountryDel.tab")
    seen_deleted = set()
    with open(deleted_file, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("|")
            if len(parts) < 11:
                continue
            pxs, name, cont, tz, lat, lon, itu, cq, code = parts[:9]
            code = int(code)
            itu, cq = re.split(r"[;-]", itu)[0], re.split(r"[;-]", cq)[0]
            if code in seen_deleted:
                continue
            seen_deleted.add(code)
            window = parts[10].split(" ")[0]
            s, e = parse_window(window)
            tq = tqsl.get(code)
            start = s or (tq[0] if tq else DXCC_START)
            end = e or (tq[1] if tq and tq[1] else FAR_FUTURE)
            latv = float(lat[:-1]) * (-1 if lat.endswith("S") else 1)
            lonv = float(lon[:-1]) * (-1 if lon.endswith("W") else 1)
            country = proper(tq[3].replace(" (DELETED)", "")) if tq else name
            first = pxs.split()[0]
            main = first.replace("(", "/").replace(")", "")
            prefix_rows.append(row(main, start, end, cont, country, int(cq), int(itu), "Deleted", 99,
                                   latv, lonv, code, "", -float(tz)))
            for p in pxs.split():
                for px in expand_pattern(p):
                    if not CALL_TEXT.match(px):
                        continue
                    prefix_rows.append(row(px, start, end, cont, country, int(cq), int(itu), "Deleted", 0,
                                           latv, lonv, code, "", -float(tz)))

    # Special calls that counted for an entity only between two dates.
    by_code = {e["code"]: e for e in cty if not e["wae"]}
    with open(os.path.join(args.cqrlog, "CallResolution.tbl"), encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("|")
            if len(parts) < 11 or "=" not in parts[10]:
                continue
            window, code = parts[10].rsplit("=", 1)
            s, e = parse_window(window)
            if not e:
                continue  # only closed windows: open ones are cty.csv's business
            code = int(code) if code.strip().lstrip("-").isdigit() else 0
            s = s or DXCC_START
            cont, tz, lat, lon, itu, cq = parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]
            try:
                # Some operations (aircraft, ships, vehicles) have no position or
                # zones in the source: they are kept, with those fields empty.
                latv = coordinate(lat, "S")
                lonv = coordinate(lon, "W")
                tzv = -float(tz) if tz.strip() else None
                cqv = int(re.split(r"[;-]", cq)[0]) if cq.strip() else None
                ituv = int(re.split(r"[;-]", itu)[0]) if itu.strip() else None
            except ValueError:
                print("CallResolution.tbl: unreadable row skipped: %s" % line.strip(), file=sys.stderr)
                continue
            name = parts[1].strip()
            if code == 0:
                # An operation that counts for no entity: code 0 (none), status
                # "Invalid", the place as the country and the source's note kept.
                country = NO_CREDIT.sub("", name).strip()[:60] or name[:60]
                status, remarks = "Invalid", name[:255]
            elif code in by_code:
                country, status, remarks = by_code[code]["name"], "DXCC", name[:255]
            elif code in tqsl:
                country = proper(tqsl[code][3].replace(" (DELETED)", ""))
                status, remarks = "Deleted", name[:255]
            else:
                country, status, remarks = name[:60], "Invalid", name[:255]
            for call in parts[0].split():
                call = call.strip("=").upper()
                if not call or len(call) > 20 or not CALL_TEXT.match(call):
                    continue
                position = locator(latv, lonv) if latv is not None and lonv is not None else ""
                user_rows.append((call, s, e, cont, country, cqv, ituv, status, len(call), position, code,
                                  "", "", remarks, tzv))
    return prefix_rows, user_rows, version


def write(path, prefix_rows, user_rows, release_date, number):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    try:
        con.executescript(SCHEMA)
        marks = ",".join("?" * len(COLUMNS))
        con.executemany("INSERT INTO Prefix VALUES (%s)" % marks, prefix_rows)
        con.executemany("INSERT INTO UserCallsigns VALUES (%s)" % marks, user_rows)
        con.execute("INSERT INTO IssueNr VALUES (?, ?)", (number, release_date))
        con.commit()
    finally:
        con.close()
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out", nargs="+")
    ap.add_argument("--cty", default="/usr/share/hamradio-files/cty.csv")
    ap.add_argument("--tqsl", default="/usr/share/TrustedQSL/config.xml")
    ap.add_argument("--cqrlog", default="/usr/share/cqrlog/ctyfiles")
    ap.add_argument("--number", type=int, default=1)
    args = ap.parse_args()
    prefix_rows, user_rows, version = build(args)
    release = "01/01/2000"
    if version and len(version) == 8:
        release = "%s/%s/%s" % (version[6:8], version[4:6], version[0:4])
    for out in args.out:
        write(out, prefix_rows, user_rows, release, args.number)
    print("prefix database: %d prefixes, %d calls, release %s" % (len(prefix_rows), len(user_rows), release))
    return 0


if __name__ == "__main__":
    sys.exit(main())
