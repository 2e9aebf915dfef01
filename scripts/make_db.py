#!/usr/bin/env python3
"""Turns an SQL schema file into a fresh SQLite database file."""
import os
import sqlite3
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: make_db.py SCHEMA.sql OUT", file=sys.stderr)
        return 2
    schema, out = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    with open(schema, encoding="utf-8") as f:
        sql = f.read()
    con = sqlite3.connect(tmp)
    try:
        con.executescript(sql)
        con.commit()
    finally:
        con.close()
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
