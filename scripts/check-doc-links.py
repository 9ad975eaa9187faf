#!/usr/bin/env python3
"""Checks that every relative link and picture in README.md and docs/*.md
points to a file or folder that exists. Prints each broken one and exits 1;
prints a count and exits 0 when all are found.

Usage: scripts/check-doc-links.py [ROOT]   (ROOT: the checkout, by default
the folder above this script)."""

import pathlib
import re
import sys

# [text](target) and ![alt](target), an optional "title" after the target.
LINK = re.compile(r'!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
CODE_SPAN = re.compile(r'`[^`]*`')


def links(path):
    fenced = False
    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        if line.lstrip().startswith('```'):
            fenced = not fenced
            continue
        if fenced:
            continue
        for match in LINK.finditer(CODE_SPAN.sub('', line)):
            yield number, match.group(1)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    files = [root / 'README.md'] + sorted((root / 'docs').glob('*.md'))
    checked = 0
    broken = []
    for path in files:
        if not path.is_file():
            continue
        for number, target in links(path):
            if re.match(r'^[a-z][a-z0-9+.-]*:', target) or target.startswith('#'):
                continue  # a web address, mail address or a place in the same page
            checked += 1
            file_part = target.split('#', 1)[0]
            if not (path.parent / file_part).exists():
                broken.append(f'{path.relative_to(root)}:{number}: {target}')
    for line in broken:
        print(f'broken link: {line}')
    print(f'{checked} relative links in {len(files)} files, {len(broken)} broken')
    return 1 if broken else 0


if __name__ == '__main__':
    sys.exit(main())
