#!/usr/bin/env python3
"""Another program writing to a register: takes the file's write lock, adds
one row, says "held", keeps the lock for the given milliseconds, commits and
says "done".

    hold_write_lock.py <database> <milliseconds> <sql>
"""
import sqlite3
import sys
import time

path, hold_ms, sql = sys.argv[1], int(sys.argv[2]), sys.argv[3]
db = sqlite3.connect(path, timeout=10, isolation_level=None)
db.execute("BEGIN IMMEDIATE")
db.execute(sql)
print("held", flush=True)
time.sleep(hold_ms / 1000.0)
db.execute("COMMIT")
db.close()
print("done", flush=True)
