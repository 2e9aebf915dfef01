#!/usr/bin/env python3
"""Fails when building the target (with nothing built yet) would write a file
under the folder named: lists the commands of its whole plan and looks for it."""
import subprocess
import sys

ninja, build_dir, target, forbidden = sys.argv[1:5]
plan = subprocess.run([ninja, "-C", build_dir, "-t", "commands", target],
                      check=True, capture_output=True, text=True).stdout
hits = [line for line in plan.splitlines() if forbidden in line]
for line in hits:
    print("the build of", target, "runs:", line[:300])
sys.exit(1 if hits else 0)
