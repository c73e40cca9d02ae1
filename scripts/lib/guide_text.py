#!/usr/bin/env python3
"""The user guide as plain text: guide_text.py GUIDE.md VERSION prints what guide.txt holds.

docs/guide.md keeps to a small part of Markdown, which this turns into the layout of the
readme, wrapped for Notepad without word wrap: "# " the title box, "## " a "■" section,
"### " a "◆" heading, paragraphs and "- " or "1. " list items (each on one line; two spaces
nest an item), ``` blocks as they are, image lines and <!-- --> comments dropped; `code`
becomes 「code」, **bold** and [text](target) keep their text. Anything else (a table, a
quote, an indented block) stops with an error rather than ship Markdown. Lines are at most
WIDTH columns, a column being a byte of code page 932, as Japanese fonts draw them.
"""

import re
import sys

WIDTH = 76

NO_LINE_START = set("、。，．・：；？！）」』】〕｝〉》ー～…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ")
NO_LINE_END = set("（「『【〔｛〈《")
BREAK_AFTER = set("、。")
BACK = 16  # how far back from the limit a line may end after BREAK_AFTER


def width(text):
    return len(text.encode("cp932"))


def inline(text):
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    # A name or an example stands in 「」, as the readme writes them, without the spaces the
    # Markdown source puts around it.
    return re.sub(r" ?`([^`]+)` ?", r"「\1」", text)


def pieces(text):
    """Splits text into the units a line may break between: a run of characters other than
    spaces and Japanese ones (a word, a path), one Japanese character, or a space."""
    return re.findall(r" |[\x21-\x7e\uff61-\uff9f]+|.", text)


def ascii_word(piece):
    return piece != " " and piece[0] < "\x80"


def wrap(text, first, rest):
    """Wraps text after the prefix first, and rest on every later line. A line ends after 、 or
    。 when one lies near its end, else before the piece that does not fit, keeping a word
    with the Japanese that follows it ("48 文字") and the marks that may not end or start a
    line with their neighbours."""
    lines = []
    prefix, parts = first, []
    for piece in pieces(text):
        if piece == " " and (not parts or parts[-1] == " "):
            continue
        if piece == " " or not parts or width(prefix + "".join(parts + [piece])) <= WIDTH:
            parts.append(piece)
            continue
        carry = []
        for at in range(len(parts) - 1, 0, -1):
            if width("".join(parts[at + 1 :])) > BACK:
                break
            if parts[at] in BREAK_AFTER:
                carry = parts[at + 1 :]
                parts = parts[: at + 1]
                break
        if not carry:
            after_word = len(parts) > 2 and parts[-1] == " " and ascii_word(parts[-2])
            if after_word and not ascii_word(piece):
                carry = parts[-2:]
                parts = parts[:-2]
            elif piece in NO_LINE_START and len(parts) > 1 and parts[-1] != " ":
                carry.append(parts.pop())
            while len(parts) > 1 and parts[-1] in NO_LINE_END:
                carry.insert(0, parts.pop())
        lines.append((prefix + "".join(parts)).rstrip())
        prefix, parts = rest, carry + [piece]
    lines.append((prefix + "".join(parts)).rstrip())
    return lines


def convert(markdown, version):
    markdown = re.sub(r"<!--.*?-->\n?", "", markdown, flags=re.S)
    out = []
    block = False

    def blank():
        if out and out[-1] != "":
            out.append("")

    for number, raw in enumerate(markdown.split("\n"), 1):
        if raw.startswith("```"):
            block = not block
            continue
        if block:
            out.append(raw)
            continue
        line = raw.rstrip()
        if line == "":
            blank()
        elif line.startswith("# "):
            rule = "=" * 60
            title = line[2:].replace("Vandrel ", "", 1)
            out += [rule, "  Vandrel %s  %s (guide.txt)" % (version, title), rule]
        elif line.startswith("## "):
            blank()
            out += ["■ " + inline(line[3:]), ""]
        elif line.startswith("### "):
            blank()
            out += ["  ◆ " + inline(line[4:]), ""]
        elif re.match(r"!\[[^\]]*\]\([^)]*\)$", line):
            continue
        elif re.match(r"( *)(- |\d+\. )", line):
            indent, mark = re.match(r"( *)(- |\d+\. )", line).groups()
            first = "  " + indent + mark
            out += wrap(inline(line[len(indent) + len(mark):]), first, " " * len(first))
        elif re.match(r"[|>]", line.lstrip()) or line.startswith("    "):
            raise ValueError("guide line %d is Markdown the text form has no layout for" % number)
        elif line.startswith("  "):
            # A paragraph inside a list item: at the item's indent.
            indent = " " * (len(line) - len(line.lstrip()) + 2)
            out += wrap(inline(line.strip()), indent, indent)
        else:
            out += wrap(inline(line), "  ", "  ")
    if block:
        raise ValueError("a ``` block of the guide is not closed")
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out) + "\n"


def main(argv):
    path, version = argv[1:]
    with open(path, encoding="utf-8") as f:
        sys.stdout.buffer.write(convert(f.read(), version).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
