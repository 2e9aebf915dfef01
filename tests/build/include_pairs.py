#!/usr/bin/env python3
"""Fails when two sources of the folders named include each other, a header
X.h and its X.cpp counting as one: lists each such pair."""
import os
import re
import sys

root = sys.argv[1]
folders = sys.argv[2:]
includes = {}
for folder in folders:
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            unit = os.path.splitext(os.path.relpath(path, root))[0]
            with open(path, encoding="utf-8", errors="replace") as f:
                named = set(re.findall(r'^\s*#\s*include\s+"([^"]+)\.h"', f.read(), re.M))
            includes.setdefault(unit, set()).update(named)
pairs = sorted({tuple(sorted((a, b))) for a, named in includes.items() for b in named
                if b != a and a in includes.get(b, ())})
for a, b in pairs:
    print(a, "and", b, "include each other")
sys.exit(1 if pairs else 0)
