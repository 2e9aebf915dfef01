#!/usr/bin/env python3
"""A plain ADIF reader, as another program would read a file: the header up to
<EOH>, then records of <NAME:LENGTH>value fields ending in <EOR>, the lengths
counted in bytes of Windows-1252. A header is there when the file's first
character is not "<". Prints one JSON list of records (each a dict
of upper-case field names) and the header text, or fails with a message."""
import json
import re
import sys

TAG = re.compile(rb"<([A-Za-z0-9_]+)(?::(\d+)(?::[A-Za-z])?)?>")


def read(data):
    eoh = re.search(rb"<eoh>", data, re.IGNORECASE)
    header = b""
    pos = 0
    # A file has a header when its very first character is not "<" (white
    # space before the first tag is header text too).
    if data[:1] != b"<":
        if not eoh:
            raise ValueError("no <EOH> after a header")
        header = data[:eoh.start()]
        pos = eoh.end()
    records, current = [], {}
    while True:
        m = TAG.search(data, pos)
        if not m:
            break
        name = m.group(1).upper().decode("ascii")
        if name == "EOR":
            records.append(current)
            current = {}
            pos = m.end()
            continue
        if m.group(2) is None:
            raise ValueError("field %s without a length" % name)
        length = int(m.group(2))
        value = data[m.end():m.end() + length]
        if len(value) != length:
            raise ValueError("field %s runs past the end" % name)
        current[name] = value.decode("cp1252")
        pos = m.end() + length
    if current:
        raise ValueError("a record without <EOR>")
    return header.decode("cp1252"), records


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        head, recs = read(f.read())
    print(json.dumps({"header": head, "records": recs}))
