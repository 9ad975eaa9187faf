#!/usr/bin/env python3
"""Makes the interface font files from Debian's fonts-inter package.

The font's contextual alternates ('calt') rewrite what a text says: an "x"
between digits becomes "×" (a path such as f0x11c-cpu0 would read f0×11c),
"->" becomes an arrow. The interface shows paths, addresses and what the
user typed, so every character must be drawn as itself: this turns that
feature off (its lookups stay, unused) and leaves every glyph, kerning and
accent placement as they were. The modified files take the family name
"Inter Plain" so that they never stand in for, or behind, an unmodified
Inter installed on the machine.

Usage: scripts/plain-interface-font.py [SOURCE_DIR] [TARGET_DIR]
(defaults: /usr/share/fonts/opentype/inter and the design system's fonts
folder). Needs python3-fonttools.
"""

import pathlib
import sys

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = pathlib.Path("/usr/share/fonts/opentype/inter")
TARGET = ROOT / "src/app/utils/design_system/fonts"
STYLES = ["Regular", "Italic", "Medium", "SemiBold", "Bold", "BoldItalic", "Black"]
OLD_FAMILY = "Inter"
NEW_FAMILY = "Inter Plain"


def drop_contextual_alternates(font: TTFont) -> int:
    gsub = font["GSUB"].table
    dropped = 0
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag == "calt" and record.Feature.LookupListIndex:
            record.Feature.LookupListIndex = []
            record.Feature.LookupCount = 0
            dropped += 1
    return dropped


def rename(font: TTFont) -> None:
    for entry in font["name"].names:
        text = entry.toUnicode()
        if entry.nameID in (1, 4, 16, 18, 21):
            if text.startswith(OLD_FAMILY):
                entry.string = NEW_FAMILY + text[len(OLD_FAMILY):]
        elif entry.nameID in (3, 6, 20):
            if text.startswith(OLD_FAMILY + "-"):
                entry.string = NEW_FAMILY.replace(" ", "") + text[len(OLD_FAMILY):]
    cff = font["CFF "].cff
    cff.fontNames = [n.replace(OLD_FAMILY + "-", NEW_FAMILY.replace(" ", "") + "-", 1) for n in cff.fontNames]
    top = cff.topDictIndex[0]
    top.FamilyName = NEW_FAMILY
    top.FullName = top.FullName.replace(OLD_FAMILY, NEW_FAMILY, 1)


def main() -> int:
    source = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE
    target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else TARGET
    for style in STYLES:
        name = f"Inter-{style}.otf"
        font = TTFont(source / name)
        if drop_contextual_alternates(font) == 0:
            print(f"{name}: no contextual alternates to turn off", file=sys.stderr)
            return 1
        rename(font)
        font.save(target / name)
        print(f"{name}: written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
