#!/usr/bin/env python3
"""Writes the dynamic map's world outline (data/mapping/world.js) from the
TopoJSON countries-110m.json of npm's world-atlas@2.0.2 (Natural Earth 1:110m,
public domain):

    npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    scripts/gen_world_outline.py package/countries-110m.json data/mapping/world.js

The page loads it as window.QV_WORLD, a GeoJSON FeatureCollection of the
countries (names kept), coordinates to 0.01 degree."""
import json
import os
import sys


def decode_arcs(topo):
    scale = topo["transform"]["scale"]
    translate = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append([round(x * scale[0] + translate[0], 2), round(y * scale[1] + translate[1], 2)])
        arcs.append(points)
    return arcs


def ring(arcs, indexes):
    points = []
    for i in indexes:
        a = arcs[i] if i >= 0 else list(reversed(arcs[~i]))
        points.extend(a if not points else a[1:])
    return points


def main():
    src, out = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        topo = json.load(f)
    arcs = decode_arcs(topo)
    features = []
    for g in topo["objects"]["countries"]["geometries"]:
        if g["type"] == "Polygon":
            geometry = {"type": "Polygon", "coordinates": [ring(arcs, r) for r in g["arcs"]]}
        elif g["type"] == "MultiPolygon":
            geometry = {"type": "MultiPolygon", "coordinates": [[ring(arcs, r) for r in p] for p in g["arcs"]]}
        else:
            continue
        features.append({"type": "Feature", "properties": {"name": g.get("properties", {}).get("name", "")},
                         "geometry": geometry})
    text = json.dumps({"type": "FeatureCollection", "features": features}, separators=(",", ":"))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write("// The world's countries for the map page (Natural Earth 1:110m, public domain),\n"
                "// made by scripts/gen_world_outline.py from npm world-atlas@2.0.2; do not edit.\n")
        f.write("window.QV_WORLD = " + text + ";\n")
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
