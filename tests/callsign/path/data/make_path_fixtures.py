#!/usr/bin/python3
"""Makes the fixtures of the path tests.

path_positions.csv and path_locators.csv hold the figures each calculator must
give, worked out here a second time, straight from the written formulas (own
constants and rounding per calculator). hamlib_qrb.csv holds hamlib's qrb()
for the same pairs: an outside check that the figures are the real distances
and bearings. Run with Debian's python3 (python3-hamlib):

    /usr/bin/python3 make_path_fixtures.py
"""
import csv
import math
import os
import sys
import contextlib

import Hamlib

HERE = os.path.dirname(os.path.abspath(__file__))

# name, lat1, lon1, lat2, lon2
POSITIONS = [
    ("same_point", 51.5, -0.12, 51.5, -0.12),
    ("antipodes_equator", 0.0, 0.0, 0.0, 180.0),
    ("antipodes", 30.0, 40.0, -30.0, -140.0),
    ("north_pole_to_london", 90.0, 0.0, 51.5, -0.12),
    ("south_pole_to_cape_town", -90.0, 0.0, -33.92, 18.42),
    ("pole_to_pole", 90.0, 0.0, -90.0, 0.0),
    ("dateline_aleutians", 52.0, 179.0, 53.0, -178.0),
    ("dateline_fiji_samoa", -18.14, 178.44, -13.83, -171.76),
    ("london_edinburgh_500km", 51.5, -0.12, 55.95, -3.19),
    ("paris_athens_2000km", 48.85, 2.35, 37.98, 23.73),
    ("new_york_singapore_15000km", 40.71, -74.0, 1.35, 103.82),
    ("london_sydney", 51.5, -0.12, -33.87, 151.21),
    ("due_east", 0.0, 10.0, 0.0, 20.0),
    ("due_north", 10.0, 10.0, 20.0, 10.0),
    ("longitude_180", 10.0, 180.0, 20.0, -170.0),
    ("corners", 90.0, 180.0, -90.0, -180.0),
    ("jo62qm_to_south_pole", 52.5208333333, 13.375, -90.0, 0.0),
    ("jo62qm_to_north_pole", 52.5208333333, 13.375, 90.0, 0.0),
]

# name, home locator, DX locator
LOCATORS = [
    ("same", "JO01AB", "JO01AB"),
    ("london_paris", "IO91WM", "JN18EU"),
    ("london_edinburgh_500km", "IO91WM", "IO85"),
    ("paris_athens_2000km", "JN18EU", "KM18"),
    ("new_york_singapore_15000km", "FN20XR", "OJ11"),
    ("near_antipodes", "JJ00", "AI09"),
    ("poles", "AA00AA", "RR99XX"),
    ("dateline", "RO92", "AO13"),
    ("lower_case", "io91wm", "jn18eu"),
]


def nearest(x):
    return int(round(x))  # halves to the even neighbour


def whole(x):
    return math.floor(x)


# --- haversine calculators (pi 3.14159265358979) ---------------------------
PI = 3.14159265358979


def d2r(d):
    return d * PI / 180.0


def r2d(r):
    return r * 180.0 / PI


def atan2_(y, x):
    if x > 0:
        return math.atan(y / x)
    if x < 0:
        return math.atan(y / x) + PI if y >= 0 else math.atan(y / x) - PI
    if y > 0:
        return 1.570796326794895
    if y < 0:
        return -1.570796326794895
    return 0.0


def hav_h(lat1, lon1, lat2, lon2):
    p1, p2 = d2r(lat1), d2r(lat2)
    dlat = p2 - p1
    dlon = d2r(lon2) - d2r(lon1)
    h = math.sin(dlat / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dlon / 2) ** 2
    return min(max(h, 0.0), 1.0)


def haversine_km(lat1, lon1, lat2, lon2):
    h = hav_h(lat1, lon1, lat2, lon2)
    return 2 * atan2_(math.sqrt(h), math.sqrt(1 - h)) * 6371


def initial_bearing(lat1, lon1, lat2, lon2):
    p1, p2 = d2r(lat1), d2r(lat2)
    dlon = d2r(lon2) - d2r(lon1)
    y = math.sin(dlon) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dlon)
    b = r2d(atan2_(y, x))
    return b + 360 if b < 0 else b


def es_elevation(d):
    if not (1000 <= d <= 3000):
        return 0
    t = d / 6371 / 2
    return nearest(r2d(math.atan((math.cos(t) - 0.983027310600216) / math.sin(t))) + 0.5)


def locator_to_position(loc):
    lon = (ord(loc[0]) - 65) * 20 - 180 + (ord(loc[2]) - 48) * 2
    lat = (ord(loc[1]) - 65) * 10 - 90 + (ord(loc[3]) - 48)
    if len(loc) == 4:
        return lat + 0.5, lon + 1
    lon += (ord(loc[4]) - 65) * 0.08333333333333333 + 0.041666666666666664
    lat += (ord(loc[5]) - 65) * 0.041666666666666664 + 0.020833333333333332
    return lat, lon


def get_path_from_locator(loc, hlat, hlon):
    loc = loc.strip().upper()
    square = ""
    if len(loc) == 4:
        square = loc
        loc += "LL"
    lat, lon = locator_to_position(loc)
    a = haversine_km(hlat, hlon, lat, lon)
    km = nearest(a)
    lpkm = nearest(2 * PI * 6371 - km + 0.5)
    b = nearest(initial_bearing(hlat, hlon, lat, lon)) % 360
    return dict(valid=1, square=square, locator=loc, dxlat=lat, dxlon=lon, km=km,
                miles=nearest(a * 0.621371), lpkm=lpkm,
                lpmiles=nearest(lpkm * 0.621371 + 0.5), bearing=b,
                lpb=b + 180 if b + 180 < 360 else b - 180,
                es=es_elevation(a) if 1000 < a < 3000 else -1)


def get_path_from_lat_long(lat1, lon1, lat2, lon2):
    h = hav_h(lat1, lon1, lat2, lon2)
    half = 1.570796326794895 if math.sqrt(1 - h) == 0 else math.atan(math.sqrt(h) / math.sqrt(1 - h))
    km = nearest(2 * half * 6371)
    p1, p2 = d2r(lat1), d2r(lat2)
    dlon = d2r(lon2) - d2r(lon1)
    y = math.sin(dlon) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dlon)
    if x == 0:
        m = 1.570796326794895 if y > 0 else -1.570796326794895
    else:
        m = math.atan(y / x) + (PI if x < 0 else 0)
    b = nearest(r2d(m) + 360) % 360
    return dict(km=km, miles=nearest(km * 0.621371), bearing=b, lpb=nearest(b + 180) % 360)


RAD = 0.017453292519943278
R88 = 6371.0088


def club_locator(lat, lon):
    # Edges (180 E, 90 N) held in the last field, square and subsquare.
    x = min(max(lon, -180), 180) + 180
    y = min(max(lat, -90), 90) + 90
    a = min(whole(x / 20), 17)
    c = min(whole(y / 10), 17)
    x -= 20 * a
    d = min(whole(x / 2), 9)
    y -= 10 * c
    e = min(whole(y), 9)
    sa = min(max(whole((x - 2 * d) * 12), 0), 23)
    sb = min(max(whole((y - e) * 24), 0), 23)
    return chr(65 + a) + chr(65 + c) + str(d) + str(e) + chr(97 + sa) + chr(97 + sb)


def get_path_and_locators(hlat, hlon, lat, lon):
    p1, p2 = hlat * RAD, lat * RAD
    dlat = p2 - p1
    dlon = lon * RAD - hlon * RAD
    h = math.sin(dlat / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dlon / 2) ** 2
    h = min(max(h, 0.0), 1.0)
    if h == 1:
        ang = PI
    elif h == 0:
        ang = 0.0
    elif not math.sqrt(1 - h) > 0:
        ang = PI
    else:
        ang = 2 * math.atan(math.sqrt(h) / math.sqrt(1 - h))
    l = R88 * ang
    y = math.sin(dlon) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dlon)
    if x != 0:
        o = math.atan(y / x) * 180 / PI
        if x < 0:
            o += 180 if y >= 0 else -180
    else:
        o = 90 if y > 0 else (270 if y < 0 else 0)
    if o < 0:
        o += 360
    b = nearest((o - 360 if o >= 360 else o) + 0.5)
    if b == 360:
        b = 0
    if 1000 <= l <= 3000:
        t = l / R88 / 2
        es = nearest(math.atan((math.cos(t) - 0.9830273336459595) / math.sin(t)) * 180 / PI + 0.5)
    else:
        es = 0
    lpkm = nearest(2 * PI * R88 - l + 0.5)
    return dict(km=nearest(l + 0.5), miles=nearest(l * 0.621371 + 0.5), bearing=b,
                lpb=b + 180 if b < 180 else b - 180, es=es, lpkm=lpkm,
                lpmiles=nearest(lpkm * 0.621371 + 0.5),
                loc=club_locator(hlat, hlon), dxloc=club_locator(lat, lon))


# --- cosine calculators (pi 3.141592654) -----------------------------------
def cosine_position(loc6):
    lon = (-180 + (ord(loc6[0]) - 65) * 20 + (ord(loc6[2]) - 48) * 2) + (ord(loc6[4]) - 64.5) / 12
    lat = (-90 + (ord(loc6[1]) - 65) * 10 + (ord(loc6[3]) - 48)) + (ord(loc6[5]) - 64.5) / 24
    return lat, lon


def cosine_path(hlat, hlon, lat, lon):
    ph = hlat * 0.017453292522222223
    phi = lat * 0.017453292522222223
    delta = (lon - hlon) * 0.017453292522222223
    d = math.cos(delta) * math.cos(phi) * math.cos(ph) + math.sin(phi) * math.sin(ph)
    if d >= 1:
        d -= 3.5e-07
    d = max(d, -1.0)
    root = math.sqrt(1 - d * d)
    e = math.copysign(1.570796327, d) if root == 0 else math.atan(d / root)
    f = math.tan(phi) * math.cos(ph) - math.sin(ph) * math.cos(delta) - 1e-05
    theta = math.atan(math.sin(delta) / f)
    if f < 0:
        theta += 3.141592654
    k = (1.570796327 - e) * 6371
    r = math.atan(200 / k) * 57.29577950560105 - (0.001 * k) ** 2
    k = whole(k + 0.5)
    t = theta + 6.283185308 if (f > 0 and theta < 0) else theta
    g = whole(t * 57.29577950560105 + 0.5) % 360
    # a pole lies straight south or north of every other place
    if lat == -90.0 and hlat > -90.0:
        g = 180
    elif lat == 90.0 and hlat < 90.0:
        g = 0
    m = k / 8 * 5
    res = dict(km=k, miles=whole(m), bearing=g, es=0 if r < 0 else whole(r + 0.5),
               lpkm=0, lpmiles=0, lpb=0)
    if k > 12000:
        res.update(lpb=g + 180 if g < 180 else g - 180, lpkm=nearest(40074 - k),
                   lpmiles=nearest(25046 - whole(m)))
    return res


def qra_data(loc, home):
    loc = loc.strip().upper()
    home = home.strip().upper()
    res = dict(valid=1, locator=loc, locator6=loc if len(loc) == 6 else "", square=loc[:4])
    pad = lambda s: s + "MM" if len(s) == 4 else s
    hlat, hlon = cosine_position(pad(home))
    lat, lon = cosine_position(pad(loc))
    res.update(homelat=hlat, homelon=hlon, dxlat=lat, dxlon=lon)
    res.update(cosine_path(hlat, hlon, lat, lon))
    return res


def qrb(lat1, lon1, lat2, lon2):
    # hamlib prints a trace line on every call; keep it off our output
    with open(os.devnull, "w") as null, contextlib.redirect_stdout(null):
        err, km, az = Hamlib.qrb(lon1, lat1, lon2, lat2)
    if err != 0:
        sys.exit("qrb failed for %r" % ((lat1, lon1, lat2, lon2),))
    return km, az


def main():
    ham_rows = []
    with open(os.path.join(HERE, "path_positions.csv"), "w", newline="") as fh:
        w = csv.writer(fh, lineterminator="\n")
        w.writerow(["name", "lat1", "lon1", "lat2", "lon2",
                    "ll_km", "ll_miles", "ll_bearing", "ll_lpb",
                    "pl_km", "pl_miles", "pl_bearing", "pl_lpkm", "pl_lpmiles", "pl_lpb", "pl_es",
                    "pl_loc", "pl_dxloc",
                    "cos_km", "cos_miles", "cos_bearing", "cos_es", "cos_lpkm", "cos_lpmiles",
                    "cos_lpb"])
        for name, lat1, lon1, lat2, lon2 in POSITIONS:
            ll = get_path_from_lat_long(lat1, lon1, lat2, lon2)
            pl = get_path_and_locators(lat1, lon1, lat2, lon2)
            co = cosine_path(lat1, lon1, lat2, lon2)
            w.writerow([name, repr(lat1), repr(lon1), repr(lat2), repr(lon2),
                        ll["km"], ll["miles"], ll["bearing"], ll["lpb"],
                        pl["km"], pl["miles"], pl["bearing"], pl["lpkm"], pl["lpmiles"], pl["lpb"],
                        pl["es"], pl["loc"], pl["dxloc"],
                        co["km"], co["miles"], co["bearing"], co["es"], co["lpkm"], co["lpmiles"],
                        co["lpb"]])
            ham_rows.append((name, lat1, lon1, lat2, lon2))

    with open(os.path.join(HERE, "path_locators.csv"), "w", newline="") as fh:
        w = csv.writer(fh, lineterminator="\n")
        w.writerow(["name", "home", "dx",
                    "qra_locator", "qra_locator6", "qra_square", "qra_homelat", "qra_homelon",
                    "qra_dxlat", "qra_dxlon", "qra_km", "qra_miles", "qra_bearing", "qra_es",
                    "qra_lpkm", "qra_lpmiles", "qra_lpb",
                    "gfl_homelat", "gfl_homelon", "gfl_locator", "gfl_square", "gfl_dxlat",
                    "gfl_dxlon", "gfl_km", "gfl_miles", "gfl_bearing", "gfl_es", "gfl_lpkm",
                    "gfl_lpmiles", "gfl_lpb"])
        for name, home, dx in LOCATORS:
            q = qra_data(dx, home)
            hu = home.upper()
            hlat, hlon = locator_to_position(hu if len(hu) == 6 else hu)
            g = get_path_from_locator(dx, hlat, hlon)
            w.writerow([name, home, dx,
                        q["locator"], q["locator6"], q["square"], repr(q["homelat"]),
                        repr(q["homelon"]), repr(q["dxlat"]), repr(q["dxlon"]), q["km"], q["miles"],
                        q["bearing"], q["es"], q["lpkm"], q["lpmiles"], q["lpb"],
                        repr(hlat), repr(hlon), g["locator"], g["square"], repr(g["dxlat"]),
                        repr(g["dxlon"]), g["km"], g["miles"], g["bearing"], g["es"], g["lpkm"],
                        g["lpmiles"], g["lpb"]])
            ham_rows.append((name + ":cosine", q["homelat"], q["homelon"], q["dxlat"], q["dxlon"]))
            ham_rows.append((name + ":haversine", hlat, hlon, g["dxlat"], g["dxlon"]))

    with open(os.path.join(HERE, "hamlib_qrb.csv"), "w", newline="") as fh:
        w = csv.writer(fh, lineterminator="\n")
        w.writerow(["name", "lat1", "lon1", "lat2", "lon2", "km", "azimuth"])
        for name, lat1, lon1, lat2, lon2 in ham_rows:
            km, az = qrb(lat1, lon1, lat2, lon2)
            w.writerow([name, repr(lat1), repr(lon1), repr(lat2), repr(lon2), repr(km), repr(az)])


if __name__ == "__main__":
    main()
