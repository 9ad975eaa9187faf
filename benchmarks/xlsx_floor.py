#!/usr/bin/python3
"""The floor of an XLSX export: the same status-history rows and columns,
newest first, written as text cells by xlsxwriter in constant-memory mode
with the same header and cell formats.

    xlsx_floor.py DATABASE OUTPUT.xlsx
"""
import sqlite3
import sys

import xlsxwriter


def real(value):
    text = repr(float(value))
    return text if "e" not in text else format(float(value), "f")


def main(database, output):
    connection = sqlite3.connect(database)
    rows = connection.execute(
        "SELECT created_at, input_voltage, output_voltage, frequency, temperature, power, battery_charge "
        "FROM status_history ORDER BY created_at DESC, id DESC")
    workbook = xlsxwriter.Workbook(output, {"constant_memory": True})
    sheet = workbook.add_worksheet()
    header = workbook.add_format({"bold": True, "font_size": 12, "align": "center", "bg_color": "#00B26B",
                                  "font_color": "#FFFFFF"})
    cell = workbook.add_format({"font_size": 12, "align": "center"})
    sheet.set_column(0, 0, 35)
    labels = ["Data & Hora", "Tensão de Entrada (V)", "Tensão de Saída (V)", "Frequência (Hz)",
              "Temperatura (°C)", "Potência (%)", "Bateria (%)"]
    for column, label in enumerate(labels):
        sheet.write_string(0, column, label, header)
    for number, (created, inp, out, freq, temp, power, battery) in enumerate(rows, start=1):
        shown = created[8:10] + "/" + created[5:7] + "/" + created[0:4] + " " + created[11:19]
        texts = (shown, real(round(inp)), real(round(out)), real(round(freq)), real(temp), str(power), real(battery))
        for column, text in enumerate(texts):
            sheet.write_string(number, column, text, cell)
    workbook.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
