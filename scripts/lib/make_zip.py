#!/usr/bin/env python3
"""Writes one release zip: make_zip.py ROOT EXE VERSION STAMP ZIP

ROOT is the source tree, EXE the Vandrel.exe to ship, VERSION the project version (it replaces
@VERSION@ in the readme and heads the guide), STAMP the entries' time in seconds since 1970 and
ZIP the file to write; the zip's one folder is named after it. The same inputs give the same
bytes.
"""

import glob
import os
import sys
import time
import zipfile

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guide_text  # noqa: E402  (beside this file)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def cp932(text, name):
    """text in code page 932. Python's codec also takes a few characters that code page 932
    lacks (U+301C WAVE DASH becomes the bytes of U+FF5E), which Notepad would show as others:
    such a character stops the build, as one the codec refuses does."""
    data = text.encode("cp932")
    if data.decode("cp932") != text:
        wrong = next(c for c in text if c.encode("cp932").decode("cp932") != c)
        raise SystemExit("%s: U+%04X is no character of code page 932" % (name, ord(wrong)))
    return data


def main(argv):
    root, exe, version, stamp, target = argv[1:]
    folder = os.path.basename(target)[: -len(".zip")]
    when = time.gmtime(max(int(stamp), 315532800))[:6]  # zip dates start in 1980

    # Windows Notepad before 2019 reads a text file without a byte-order mark as the ANSI code
    # page, so the readme and the guide go out in code page 932 with CR LF; a character outside
    # it stops the build instead of shipping garbled text.
    readme = read(os.path.join(root, "docs", "readme.txt")).decode("utf-8")
    readme = cp932(crlf(readme.replace("@VERSION@", version)), "docs/readme.txt")
    guide = read(os.path.join(root, "docs", "guide.md")).decode("utf-8")
    guide = cp932(crlf(guide_text.convert(guide, version)), "docs/guide.md")
    licence = crlf(read(os.path.join(root, "LICENSE")).decode("ascii")).encode("ascii")

    entries = [("Vandrel.exe", read(exe)), ("readme.txt", readme), ("guide.txt", guide),
               ("LICENSE.txt", licence)]
    for path in sorted(glob.glob(os.path.join(root, "samples", "sample_*.txt"))):
        entries.append(("samples/" + os.path.basename(path), read(path)))
    # The tables the samples give, so that a user can compare the ones Vandrel writes.
    for path in sorted(glob.glob(os.path.join(root, "samples", "expected", "*.csv"))):
        entries.append(("samples/expected/" + os.path.basename(path), read(path)))

    partial = target + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(folder + "/" + name, when)
            info.create_system = 0  # MS-DOS: no Unix permissions for Explorer to puzzle over
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    os.replace(partial, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
