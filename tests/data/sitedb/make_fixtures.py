#!/usr/bin/env python3
"""Writes the database files of older versions that the tests read.

Each holds one WWW site and one FTP site; labels, category names and fonts
carry the version in their text so the tests can tell what was read."""

def font(name, height, size, colour, style):
    return [name, str(height), str(size), str(colour), str(style)]

def www(tag):
    return ["Old WWW " + tag, "www.old.example", "--", "2", "line one", "line two", "--",
            "4", "80", "3", "0", "--", "--", "1"]

def ftp(tag):
    return ["Old FTP " + tag, "ftp.old.example", "10.0.0.1", "1", "--", "/pub", "2", "21", "5", "1",
            "u1", "--", "anonymous", "guest@"]

def database(major, minor, categories, fields, site_types):
    tag = "%d.%02d" % (major, minor)
    lines = ["", str(major), str(minor), "0"]
    if site_types:
        lines.append("7")
        for t in range(7):
            lines += ["Type%d %s" % (t, tag), "T%d.BMP" % t]
    for c in range(categories):
        lines.append("Cat %d %s" % (c, tag))
    lines.append("12632256")
    lines += font("Times New Roman", -16, 12, 16777215, 1)
    for f in range(fields):
        lines.append(str(255 + f))
        lines += font("Courier New", -13, 10, 0, 10)
    for t in range(7):
        records = {0: www(tag), 2: ftp(tag)}.get(t, [])
        lines.append("1" if records else "0")
        for f in range(fields):
            lines += ["L%d.%d %s" % (t, f, tag), "0" if f == 3 else "1"]
        lines += records
    return "\r\n".join(lines) + "\r\n"

for name, args in {
    "v105.sdb": (1, 5, 8, 12, False),
    "v110.sdb": (1, 10, 16, 12, False),
    "v111.sdb": (1, 11, 16, 13, False),
    "v200.sdb": (2, 0, 32, 13, True),
}.items():
    data = database(*args).encode("ascii")
    if name == "v105.sdb":  # an 8-bit name from the older program: Windows-1252
        data = data.replace(b"Cat 1 1.05", b"Caf\xe9 1.05")
    with open(name, "wb") as f:
        f.write(data)
