#!/usr/bin/python3
"""Reads an exported status-history workbook back and checks it against the
database, row for row: every sheet's name, its header row, its number of
rows, and every cell of every row, in the order of the export (newest
first), across all the sheets.

    xlsx_read_back.py WORKBOOK.xlsx DATABASE

Prints one line per sheet and "read back: N rows, all equal" or the first
difference (exit status 1).
"""
import re
import sqlite3
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
LABELS = ["Data & Hora", "Tensão de Entrada (V)", "Tensão de Saída (V)", "Frequência (Hz)",
          "Temperatura (°C)", "Potência (%)", "Bateria (%)"]


def real(value):
    text = repr(float(value))
    return text if "e" not in text else format(float(value), "f")


def expected_rows(database):
    rows = sqlite3.connect(database).execute(
        "SELECT created_at, input_voltage, output_voltage, frequency, temperature, power, battery_charge "
        "FROM status_history ORDER BY created_at DESC, id DESC")
    for created, inp, out, freq, temp, power, battery in rows:
        shown = created[8:10] + "/" + created[5:7] + "/" + created[0:4] + " " + created[11:19]
        yield [shown, real(round(inp)), real(round(out)), real(round(freq)), real(temp), str(power), real(battery)]


def sheets(package):
    """(name, part) of each sheet, in the workbook's order."""
    workbook = ElementTree.fromstring(package.read("xl/workbook.xml"))
    rels = ElementTree.fromstring(package.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    for sheet in workbook.iter(NS + "sheet"):
        yield sheet.get("name"), "xl/" + targets[sheet.get(REL)].lstrip("/").removeprefix("xl/")


def shared_strings(package):
    try:
        root = ElementTree.fromstring(package.read("xl/sharedStrings.xml"))
    except KeyError:
        return []
    return ["".join(t.text or "" for t in si.iter(NS + "t")) for si in root.iter(NS + "si")]


def sheet_rows(package, part, strings):
    """Each row of a sheet as a list of cell texts (by column letter)."""
    with package.open(part) as stream:
        for _, element in ElementTree.iterparse(stream):
            if element.tag != NS + "row":
                continue
            cells = {}
            for c in element.iter(NS + "c"):
                column = re.match(r"[A-Z]+", c.get("r")).group(0)
                if c.get("t") == "s":
                    cells[column] = strings[int(c.find(NS + "v").text)]
                else:
                    cells[column] = "".join(t.text or "" for t in c.iter(NS + "t"))
            yield [cells.get(chr(ord("A") + i), "") for i in range(len(LABELS))]
            element.clear()


def main(workbook, database):
    package = zipfile.ZipFile(workbook)
    strings = shared_strings(package)
    expected = expected_rows(database)
    total = 0
    for number, (name, part) in enumerate(sheets(package), start=1):
        wanted = "Sheet1" if number == 1 else "Página %d" % number
        rows = sheet_rows(package, part, strings)
        header = next(rows, None)
        count = 0
        for row in rows:
            want = next(expected, None)
            if row != want:
                print("sheet %s, row %d: %r, expected %r" % (name, count + 2, row, want))
                return 1
            count += 1
        total += count
        print("  sheet %r (expected %r): header %s, %d rows" % (name, wanted, "ok" if header == LABELS else "WRONG",
                                                                 count))
        if name != wanted or header != LABELS:
            return 1
    if next(expected, None) is not None:
        print("rows missing after %d" % total)
        return 1
    print("  read back: %d rows, all equal to the database's" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
