#!/usr/bin/python3
"""The floor of an XLSX export: the same status-history rows and columns,
newest first, written as text cells by xlsxwriter in constant-memory mode
with the same header and cell formats; past a sheet's 1 048 576 rows the
rows go on in sheets "Página 2", "Página 3", ..., each with the header.

    xlsx_floor.py DATABASE OUTPUT.xlsx [DAYS]

With DAYS, only the newest DAYS days' rows, under both time bounds as the
program's export of a period reads them.
"""
import sqlite3
import sys

import xlsxwriter

SHEET_ROWS = 1048576  # a sheet's rows, its header included


def real(value):
    text = repr(float(value))
    return text if "e" not in text else format(float(value), "f")


def main(database, output, days=None):
    connection = sqlite3.connect(database)
    where, args = "", ()
    if days is not None:
        newest = connection.execute("SELECT MAX(created_at) FROM status_history").fetchone()[0]
        where, args = " WHERE created_at <= ? AND created_at >= datetime(?, ?)", (newest, newest, "-%d days" % days)
    rows = connection.execute(
        "SELECT created_at, input_voltage, output_voltage, frequency, temperature, power, battery_charge "
        "FROM status_history" + where + " ORDER BY created_at DESC, id DESC", args)
    workbook = xlsxwriter.Workbook(output, {"constant_memory": True})
    header = workbook.add_format({"bold": True, "font_size": 12, "align": "center", "bg_color": "#00B26B",
                                  "font_color": "#FFFFFF"})
    cell = workbook.add_format({"font_size": 12, "align": "center"})
    labels = ["Data & Hora", "Tensão de Entrada (V)", "Tensão de Saída (V)", "Frequência (Hz)",
              "Temperatura (°C)", "Potência (%)", "Bateria (%)"]
    sheets = 0

    def start_sheet():
        nonlocal sheets
        sheets += 1
        sheet = workbook.add_worksheet(None if sheets == 1 else "Página %d" % sheets)
        sheet.set_column(0, 0, 35)
        for column, label in enumerate(labels):
            sheet.write_string(0, column, label, header)
        return sheet

    sheet = start_sheet()
    number = 0
    for created, inp, out, freq, temp, power, battery in rows:
        number += 1
        if number == SHEET_ROWS:
            sheet = start_sheet()
            number = 1
        shown = created[8:10] + "/" + created[5:7] + "/" + created[0:4] + " " + created[11:19]
        texts = (shown, real(round(inp)), real(round(out)), real(round(freq)), real(temp), str(power), real(battery))
        for column, text in enumerate(texts):
            sheet.write_string(number, column, text, cell)
    workbook.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else None)
