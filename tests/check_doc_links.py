#!/usr/bin/env python3
"""Checks the relative links of every Markdown file under a folder: each link's file must exist,
and a `#fragment` into a Markdown file must name one of its headings as GitHub spells the
heading's anchor. Links with a scheme (https:, mailto:) and text in code are not links.

  check_doc_links.py ROOT

Prints one line per broken link (FILE:LINE: TARGET: why) and exits 1, or names the files checked
and exits 0. Folders whose names start with a dot, and build/, dist/ and node_modules/ (the npm
packages' own pages) at ROOT, are skipped.
"""

import os
import re
import sys

SKIPPED_AT_ROOT = {"build", "dist", "node_modules"}
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")
INLINE_LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*(<[^>]*>|[^)\s]+)(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:|^//")
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")


def markdown_files(root):
    for folder, subfolders, files in os.walk(root):
        at_root = os.path.samefile(folder, root)
        subfolders[:] = sorted(name for name in subfolders if not name.startswith(".") and
                               not (at_root and name in SKIPPED_AT_ROOT))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def prose_lines(path, code_spans=False):
    """(line number, text) of each line outside fenced code, its code spans blanked unless
    code_spans (a heading's anchor keeps their text)."""
    fenced = False
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if FENCE.match(line):
                fenced = not fenced
            elif not fenced:
                yield number, line if code_spans else CODE_SPAN.sub("", line)


def anchor(heading):
    """GitHub's anchor for a heading's text: links reduced to their text, lower case, every
    character but letters, digits, spaces, hyphens and underscores dropped, spaces as hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading).lower()
    return "".join(c for c in text if c.isalnum() or c in " -_").replace(" ", "-")


def anchors(path):
    seen = {}
    found = set()
    for _, line in prose_lines(path, code_spans=True):
        match = HEADING.match(line)
        if match:
            base = anchor(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def targets(path):
    for number, line in prose_lines(path):
        for pattern in (INLINE_LINK, REFERENCE):
            for match in pattern.finditer(line):
                yield number, match.group(1).strip("<>")


def problem(path, target, root, anchor_cache):
    """Why target, linked from path, is broken, or None."""
    if SCHEME.match(target):
        return None
    file_part, _, fragment = target.partition("#")
    if file_part.startswith("/"):
        linked = os.path.join(root, file_part.lstrip("/"))
    elif file_part:
        linked = os.path.join(os.path.dirname(path), file_part)
    else:
        linked = path
    linked = os.path.normpath(linked)
    if not os.path.exists(linked):
        return "no such file"
    if fragment and linked.endswith(".md") and os.path.isfile(linked):
        if linked not in anchor_cache:
            anchor_cache[linked] = anchors(linked)
        if fragment.lower() not in anchor_cache[linked]:
            return f"no heading with the anchor #{fragment}"
    return None


def broken_links(root):
    """(file, line, target, why) of each broken link under root, and the files checked."""
    found = []
    files = list(markdown_files(root))
    cache = {}
    for path in files:
        for number, target in targets(path):
            why = problem(path, target, root, cache)
            if why:
                found.append((os.path.relpath(path, root), number, target, why))
    return found, files


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[1]
    found, files = broken_links(root)
    for path, number, target, why in found:
        print(f"FAIL: {path}:{number}: {target}: {why}")
    if not found:
        print(f"the relative links of {len(files)} Markdown files all lead somewhere")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
