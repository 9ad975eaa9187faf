#pragma once

// Reads exported files back for the tests: CSV by parsing it, XLSX by
// unzipping its sheet, PDF through the poppler command-line tools.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace exportfiles {

QByteArray readBytes(const QString &path);

// RFC 4180 records of a UTF-8 file (the byte-order mark stripped).
QList<QStringList> parseCsv(const QString &path);

struct XlsxCell {
    QString ref;   // "A1"
    int style = 0; // the cell's "s" attribute
    QString text;
};
using XlsxRow = QList<XlsxCell>;

// Rows of one sheet (1-based, the first by default), as written; text cells only.
QList<XlsxRow> readXlsxSheet(const QString &path, int sheet = 1);
// The sheets' names, in the workbook's order.
QStringList xlsxSheetNames(const QString &path);
// Any part of the package as text ("xl/styles.xml").
QString readXlsxPart(const QString &path, const QString &part);

int pdfPageCount(const QString &path);
// Text of one page (1-based) or, without a page, of the whole document.
QString pdfText(const QString &path, int page = 0);
// Font names with whether each one is embedded.
QList<QPair<QString, bool>> pdfFonts(const QString &path);

} // namespace exportfiles
