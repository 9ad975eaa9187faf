/*
 * Turns exported files back into plain Qt values that tests can compare. CSV is parsed here
 * character by character, while XLSX and PDF files go through run(), which starts a command-line
 * tool and hands back its standard output for the readers to pick apart. A file that can't be
 * read, a tool that fails or broken XML ends in a std::runtime_error, so a test doesn't mistake a
 * failed read for an empty export.
 */
#include "support/export_file_readers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <stdexcept>

namespace exportfiles {

namespace {

// The arguments go to the program as a list, without a shell, so a path with spaces needs no
// quoting. A program that can't be started also lands in the throw, because waitForFinished() then
// returns false; the limit is 60 s.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
                                  QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return process.readAllStandardOutput();
}

} // namespace

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return file.readAll();
}

// Commas and line breaks inside quotes belong to the field, and a doubled quote stands for one:
// "a""b" reads as a"b. Outside quotes only CR LF ends a record; a lone CR or LF stays in the
// field.
QList<QStringList> parseCsv(const QString &path)
{
    QByteArray bytes = readBytes(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Whatever follows the last CR LF is a record too, so "a,b" with a closing CR LF gives two
    // records: a and b, then a single empty field. An empty file gives that one empty field alone.
    record.append(field);
    records.append(record);
    return records;
}

// With -p, unzip writes the part to standard output and leaves no file behind.
QString readXlsxPart(const QString &path, const QString &part)
{
    return QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part}));
}

QStringList xlsxSheetNames(const QString &path)
{
    QXmlStreamReader xml(readXlsxPart(path, QStringLiteral("xl/workbook.xml")));
    QStringList names;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet")
            names.append(xml.attributes().value(QStringLiteral("name")).toString());
    }
    // Malformed XML also ends the loop, so without this check the names read up to the error would
    // pass for the full list.
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return names;
}

// `sheet` is the number in the part's file name; the workbook's list of names is not consulted. A
// cell is started at its opening tag, given its text by a "t" element inside it and added to the
// row at its closing tag.
QList<XlsxRow> readXlsxSheet(const QString &path, int sheet)
{
    QXmlStreamReader xml(readXlsxPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    QList<XlsxRow> rows;
    XlsxCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"row") {
                rows.append(XlsxRow());
            } else if (xml.name() == u"c") {
                // Starts afresh for each cell, so that one without a "t" element, such as a
                // number, has empty text and not its neighbour's. A missing "s" attribute gives
                // style 0.
                cell = {xml.attributes().value(QStringLiteral("r")).toString(), xml.attributes().value(QStringLiteral("s")).toInt(), {}};
            } else if (xml.name() == u"t") {
                cell.text = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"c" && !rows.isEmpty()) {
            rows.last().append(cell);
        }
    }
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return rows;
}

int pdfPageCount(const QString &path)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 means that pdfinfo ran but printed no page count; a pdfinfo that fails throws in run().
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfText(const QString &path, int page)
{
    QStringList arguments = {QStringLiteral("-layout")};
    // First and last page are set to the same number to get just that page; 0 or less leaves both
    // out. The closing "-" sends the text to standard output.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments));
}

QList<QPair<QString, bool>> pdfFonts(const QString &path)
{
    // name type encoding emb sub uni object ID: the name is the first field and
    // "emb" the fourth from the end.
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {path})).split(u'\n');
    QList<QPair<QString, bool>> fonts;
    // The first two lines are the column titles and the rule under them.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 7)
            continue;
        // Counted from the end because the type can hold spaces, and the object ID takes two
        // fields. "Abc+Sans CID TrueType Identity-H yes yes yes 12 0" has 9 fields, so index 4 is
        // "emb".
        fonts.append({fields.first(), fields[fields.size() - 5] == u"yes"});
    }
    return fonts;
}

} // namespace exportfiles
