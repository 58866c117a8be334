#!/usr/bin/env python3
"""Sets the play order of the levels.

Levels play in file-name order (content/prefabs/levels/levelNN.json), and a level's number keys
its texts (content/Xml/XmlData.xml, id NN), its title (content/Xml/XmlTitelData.xml, id 100+NN)
and its replays (content/replays/levelNN_*.json). This tool moves all of them together:

    tools/levels/reorder.py ORDER_FILE [--content DIR] [--dry-run]

ORDER_FILE lists the current level file names (level07, level12, ...) one per line in the new
play order; '#' starts a comment. Every current level must be listed exactly once. The root
object of each level prefab is renamed to its new file name, and every reference path inside
the file that starts with the old root name follows it.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET


def level_files(content):
    folder = os.path.join(content, "prefabs", "levels")
    return sorted(f[:-5] for f in os.listdir(folder) if re.fullmatch(r"level\d+\.json", f))


def number(name):
    return int(name[len("level"):])


def read_order(path):
    order = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                order.append(line)
    return order


def rename_in_prefab(text, old, new):
    # Reference paths and the root's name are JSON strings that start with the root name.
    return re.sub(r'"%s(/[^"]*)?"' % re.escape(old), lambda m: '"%s%s"' % (new, m.group(1) or ""), text)


def renumber_xml(path, tag_filter, id_map, offset):
    """Rewrites id attributes in place, keeping the file's layout and comments."""
    with open(path, encoding="utf-8") as f:
        text = f.read()

    def repl(m):
        old = int(m.group(2))
        if old - offset in id_map:
            return '%sid="%d"' % (m.group(1), id_map[old - offset] + offset)
        return m.group(0)

    text = re.sub(r'(<%s\s+(?:[^>]*?\s)?)id="(\d+)"' % tag_filter, repl, text)
    return text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("order")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    ap.add_argument("--dry-run", action="store_true")
    args = ap.parse_args()
    content = os.path.normpath(args.content)

    current = level_files(content)
    order = read_order(args.order)
    missing = sorted(set(current) - set(order))
    unknown = sorted(set(order) - set(current))
    repeated = sorted({n for n in order if order.count(n) > 1})
    if missing or unknown or repeated:
        for what, names in (("not listed", missing), ("no such level", unknown), ("listed twice", repeated)):
            if names:
                print("%s: %s: %s" % (args.order, what, ", ".join(names)), file=sys.stderr)
        return 1
    width = max(2, len(str(len(order))))
    new_name = {old: "level%0*d" % (width, i + 1) for i, old in enumerate(order)}
    id_map = {number(old): i + 1 for i, old in enumerate(order)}
    moves = [(old, new) for old, new in new_name.items() if old != new]
    for old, new in moves:
        print("%s -> %s" % (old, new))
    if args.dry_run or not moves:
        return 0

    levels = os.path.join(content, "prefabs", "levels")
    replays = os.path.join(content, "replays")
    # Two passes through temporary names, so that swapped levels never overwrite each other.
    staged = []
    for old, new in moves:
        with open(os.path.join(levels, old + ".json"), encoding="utf-8") as f:
            text = rename_in_prefab(f.read(), old, new)
        os.remove(os.path.join(levels, old + ".json"))
        staged.append((os.path.join(levels, new + ".json"), text))
        for r in sorted(os.listdir(replays)):
            if r.startswith(old + "_"):
                tmp = os.path.join(replays, ".reorder-" + new + r[len(old):])
                os.rename(os.path.join(replays, r), tmp)
    for path, text in staged:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for r in sorted(os.listdir(replays)):
        if r.startswith(".reorder-"):
            os.rename(os.path.join(replays, r), os.path.join(replays, r[len(".reorder-"):]))

    xml_texts = os.path.join(content, "Xml", "XmlData.xml")
    xml_titles = os.path.join(content, "Xml", "XmlTitelData.xml")
    texts = renumber_xml(xml_texts, r"\w+", id_map, 0)
    titles = renumber_xml(xml_titles, "Titel", {k: v for k, v in id_map.items()}, 100)
    for path, text in ((xml_texts, texts), (xml_titles, titles)):
        ET.fromstring(text.encode("utf-8"))  # still well-formed
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("moved %d of %d levels" % (len(moves), len(order)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
