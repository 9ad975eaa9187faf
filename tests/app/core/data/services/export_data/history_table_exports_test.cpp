/*
 * Exports the history tables from a temporary database to real files and reads those files back.
 * HistoryTableExports turns a table and its condition into a TableExport, whose columns, table and
 * row stream go to ExportDataServiceImpl, which adds the extension to the base path and writes the
 * file. The fixture keeps what the service signals, and the tests check that before they open a
 * file. The row stream is moved into the call, so each file needs a new TableExport.
 */
#include "app/core/data/services/export_data/history_table_exports.h"
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/utils/history_table_queries.h"

#include "support/export_file_readers.h"
#include "support/scoped_time_zone.h"
#include "support/temporary_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace exportfiles;

namespace {

// The tests here pass a base path with each export, so no save dialog is needed; an empty answer
// stands for a cancelled one.
class NoDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return std::nullopt; }
};

// One table as stored and as it must read back: the header and the rows,
// newest first.
struct TableCase {
    const char *name;
    QStringList inserts;
    std::function<TableExport(SQLiteService &)> exportOf;
    QStringList header;
    QList<QStringList> rows;
};

QStringList texts(const XlsxRow &row)
{
    QStringList list;
    for (const XlsxCell &cell : row)
        list.append(cell.text);
    return list;
}

class HistoryTableExportsTest : public ::testing::Test {
protected:
    HistoryTableExportsTest()
    {
        // Progress is also signalled when an export starts, so the status is tested and only a
        // finished file sets the path.
        QObject::connect(&service, &ExportDataService::progress, [this](const ExportDataNotificationType &r) {
            if (r.status == ExportingStatus::success)
                written = r.path;
        });
        QObject::connect(&service, &ExportDataService::failed,
                         [this](const ExportingExceptionPtr &e) { errors.append(QString::fromUtf8(e->what())); });
    }

    TemporaryDatabase db;
    QTemporaryDir out;
    // Declared before the service, which is constructed with it; members are initialised in
    // declaration order.
    NoDialog dialog;
    ExportDataServiceImpl service{dialog};
    // Holds the path of the last finished export, so it must be reset before each call or an old
    // path could pass for a new one.
    std::optional<QString> written;
    QStringList errors;
};

} // namespace

TEST_F(HistoryTableExportsTest, EveryTableInEveryFormatReadsBack)
{
    // Each case inserts the older row first, or two rows with equal times in a known order, and
    // lists the expected rows in reverse. In the first case 119.5 V is expected as 120.0 and 59.9
    // Hz as 60.0, while the temperature keeps its 31.5. Battery voltage and status are stored but
    // have no column in the export.
    const TableCase tables[] = {
        {"status history",
         {"INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, battery_voltage, "
          "temperature, status, created_at) VALUES (218, 119.5, 35, 59.9, 100, 27.2, 31.5, 0, '2024-05-01 10:30:00')",
          "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, battery_voltage, "
          "temperature, status, created_at) VALUES (0, 120, 41, 60, 87, 25.1, 33, 128, '2024-05-01 10:31:00')"},
         [](SQLiteService &s) { return HistoryTableExports::statusHistory(s, {}); },
         {"Data & Hora", "Tensão de Entrada (V)", "Tensão de Saída (V)", "Frequência (Hz)", "Temperatura (°C)",
          "Potência (%)", "Bateria (%)"},
         {{"01/05/2024 10:31:00", "0.0", "120.0", "60.0", "33.0", "41", "87.0"},
          // Voltages and frequency are read back rounded.
          {"01/05/2024 10:30:00", "218.0", "120.0", "60.0", "31.5", "35", "100.0"}}},
        {"events and failures",
         {"INSERT INTO events_and_failures (event_description, alert_description, is_failure, created_at) "
          "VALUES ('Falha na rede elétrica', 'Nobreak operando pela bateria, \"sem rede\"', 'true', "
          "'2024-05-02 08:00:00')",
          "INSERT INTO events_and_failures (event_description, alert_description, is_failure, created_at) "
          "VALUES ('Retorno da rede elétrica', 'Energia restabelecida', 'false', '2024-05-02 08:05:00')"},
         [](SQLiteService &s) { return HistoryTableExports::eventsAndFailures(s, {}); },
         {"Data & Hora", "Evento", "Alerta"},
         {{"02/05/2024 08:05:00", "Retorno da rede elétrica", "Energia restabelecida"},
          {"02/05/2024 08:00:00", "Falha na rede elétrica", "Nobreak operando pela bateria, \"sem rede\""}}},
        {"autonomy tests",
         {"INSERT INTO autonomy_tests (duration, test_performed, created_at) "
          "VALUES ('00:12:30', 'Teste bateria (autonomia baixa)', '2024-05-03 09:00:00')",
          "INSERT INTO autonomy_tests (duration, test_performed, created_at) "
          "VALUES ('00:00:10', 'Teste bateria (10s)', '2024-05-03 09:00:00')"},
         [](SQLiteService &s) { return HistoryTableExports::autonomyTests(s, {}); },
         {"Data & Hora", "Tempo de autonomia", "Teste realizado"},
         // Equal times: the later row comes first.
         {{"03/05/2024 09:00:00", "00:00:10", "Teste bateria (10s)"},
          {"03/05/2024 09:00:00", "00:12:30", "Teste bateria (autonomia baixa)"}}},
        {"scheduled tasks",
         {"INSERT INTO scheduled_tasks (date_time, events, frequency) "
          "VALUES ('2024-06-01 08:00:00.000', 'Desligar PC + Reiniciar UPS', 'Diariamente')",
          "INSERT INTO scheduled_tasks (date_time, events, frequency) "
          "VALUES ('2024-06-07 18:30:00.000', 'Teste bateria (5m)', 'Única vez')"},
         [](SQLiteService &s) { return HistoryTableExports::scheduledTasks(s, {}); },
         {"Data & Hora da Execução", "Eventos", "Frequência"},
         {{"07/06/2024 18:30:00", "Teste bateria (5m)", "Única vez"},
          {"01/06/2024 08:00:00", "Desligar PC + Reiniciar UPS", "Diariamente"}}},
    };

    for (const TableCase &table : tables) {
        // Rows go in once per table, ahead of the format loop; inserting them again for each
        // format would give more rows than expected.
        for (const QString &insert : table.inserts)
            db.insert(insert);
        for (const ExportType type : {ExportType::csv, ExportType::xlsx, ExportType::pdf}) {
            SCOPED_TRACE(std::string(table.name) + " as " + extensionOf(type).toStdString());
            written.reset();
            TableExport source = table.exportOf(*db.service);
            const QString base = out.filePath(QString::fromLatin1(table.name).replace(u' ', u'_'));
            waitForTask(service.call(source.columns, source.table, std::move(source.rows), type, base));
            ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
            ASSERT_EQ(written, base + u'.' + extensionOf(type));

            if (type == ExportType::csv) {
                // The alert text with a comma and double quotes has to survive CSV quoting here.
                EXPECT_EQ(parseCsv(*written), QList<QStringList>{table.header} + table.rows);
            } else if (type == ExportType::xlsx) {
                const QList<XlsxRow> sheet = readXlsxSheet(*written);
                // Checked first because the loop below indexes the sheet by the expected row
                // count, with row 0 being the header.
                ASSERT_EQ(sheet.size(), 1 + table.rows.size());
                EXPECT_EQ(texts(sheet[0]), table.header);
                for (qsizetype i = 0; i < table.rows.size(); ++i)
                    EXPECT_EQ(texts(sheet[i + 1]), table.rows[i]);
            } else {
                EXPECT_EQ(pdfPageCount(*written), 1);
                // Long cells wrap onto a second line: look for every word.
                const QString text = pdfText(*written);
                // This proves that the words are in the document, not that they stand in the right
                // row or order.
                for (const QStringList &row : QList<QStringList>{table.header} + table.rows)
                    for (const QString &cell : row)
                        for (const QString &word : cell.split(u' ', Qt::SkipEmptyParts))
                            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
                const auto fonts = pdfFonts(*written);
                // Without this, a PDF in which no font is found would pass the loop without a
                // single check.
                EXPECT_FALSE(fonts.isEmpty());
                for (const auto &[name, embedded] : fonts)
                    EXPECT_TRUE(embedded) << name.toStdString();
            }
        }
    }
}

TEST_F(HistoryTableExportsTest, EachTableExportsOnlyTheRowsItsConditionSelects)
{
    db.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, is_failure, "
                             "created_at) VALUES ('Queda', 'Sem energia', 'true', '2024-05-02 08:00:00')"));
    db.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, is_failure, "
                             "created_at) VALUES ('Retorno', 'Energia de volta', 'false', '2024-05-02 09:00:00')"));
    db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) "
                             "VALUES ('2024-06-01 08:00:00.000', 'Teste bateria (5m)', 'Diariamente')"));
    db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) "
                             "VALUES ('2024-06-02 08:00:00.000', 'Desligar PC', 'Diariamente')"));

    SqlCondition retorno;
    HistoryTableQueries::eventsAndFailures().addPlainCondition(
        retorno, {QStringLiteral("event_description"), SqlOperator::equal, QStringLiteral("Retorno")});
    SqlCondition autonomy; // the table is empty
    const struct {
        const char *name;
        std::function<TableExport()> exportOf;
        QList<QStringList> rows; // without the header; none for "no data"
    } cases[] = {
        {"events filtered", [&] { return HistoryTableExports::eventsAndFailures(*db.service, retorno); },
         {{"02/05/2024 09:00:00", "Retorno", "Energia de volta"}}},
        {"minutes tests", [&] {
             // The filter word is "minutes", which neither stored text contains: buildQuery has to
             // translate it so that "Teste bateria (5m)" matches and "Desligar PC" does not.
             return HistoryTableExports::scheduledTasks(
                 *db.service, LoadScheduledTasksService::buildQuery(
                                  {{QStringLiteral("events"), SqlOperator::like, QStringLiteral("minutes")}}));
         },
         {{"01/06/2024 08:00:00", "Teste bateria (5m)", "Diariamente"}}},
        {"empty table", [&] { return HistoryTableExports::autonomyTests(*db.service, autonomy); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        written.reset();
        errors.clear();
        TableExport source = c.exportOf();
        const QString base = out.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
        waitForTask(service.call(source.columns, source.table, std::move(source.rows), ExportType::csv, base));
        // An empty table gives an error and not a file with only a header. Comparing the whole
        // list proves that just one error was signalled, and continue skips the checks below,
        // which would dereference an unset path.
        if (c.rows.isEmpty()) {
            EXPECT_FALSE(written);
            EXPECT_EQ(errors, QStringList{QString::fromUtf8(NoDataToExportError().what())});
            EXPECT_FALSE(QFile::exists(base + QStringLiteral(".csv")));
            continue;
        }
        ASSERT_TRUE(written);
        EXPECT_EQ(parseCsv(*written).mid(1), c.rows);
    }
}

namespace {

// A fixed status history: integers and reals (whole ones come back as
// integers from SQLite), rounded columns, fractions that print long, times
// with milliseconds or a "T", equal times, and rows whose stored values are
// not plain numbers.
void fillFixedStatusHistory(TemporaryDatabase &db)
{
    const QString insert = QStringLiteral(
        "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, battery_voltage, "
        "temperature, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDateTime start(QDate(2024, 5, 1), QTime(0, 0, 7));
    for (int i = 0; i < 137; ++i) {
        // Rows are 613 seconds apart, but when i is a multiple of 9 the row is moved back one
        // step, onto the same second as the row before it. Row 9 gets 9 * 613 - 613 = 4904
        // seconds, the same 01:21:51 as row 8. Row 0 has no row before it and lands on 30 April at
        // 23:49:54.
        QString createdAt = start.addSecs(i * 613 - (i % 9 == 0 ? 613 : 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Multiples of 7 are tested first, so row 77 gets milliseconds and not a "T", although it
        // is also a multiple of 11. Index 10 is the space between date and time.
        if (i % 7 == 0)
            createdAt += QStringLiteral(".123");
        else if (i % 11 == 0)
            createdAt[10] = u'T';
        // Cycles through an integer, a fraction and zero: row 3 stores 218, row 4 stores 119.54
        // and row 5 stores 0.0.
        const QVariant input = i % 3 == 0 ? QVariant(215 + i % 10) : QVariant(i % 3 == 1 ? 119.5 + i * 0.01 : 0.0);
        // The temperature starts below zero, at -5 for row 0, and first turns positive at 0.2 for
        // row 4.
        db.insert(insert, {input, 119.5 + (i % 3) * 0.1, i % 101, 59.4 + (i % 13) * 0.1, 100 - i * 0.7,
                           27.1 + (i % 5) * 0.05, -5 + i * 1.3, i % 256, createdAt});
    }
    // The last two rows carry values that are hard to print: 1e16, 1e-7 and 1e22, a number with
    // spaces around it, and a whole number bound as text. Their times are later than the loop's
    // last one, 23:09:35 on 1 May, so they lead a newest-first export.
    db.insert(insert, {1e16, 220, 40, 60, 1e-7, 27.2, QStringLiteral(" 31.5 "), 0, QStringLiteral("2024-05-03 12:00:00")});
    db.insert(insert, {QStringLiteral("221"), 220.25, 41, 60.5, 99.95, 27.2, 1e22, 0, QStringLiteral("2024-05-03 12:00:01")});
}

} // namespace

// What a fixed status history exports to, byte for byte, as the files
// written before the export read its rows as stored texts (the PDF by its
// text: its header carries the time it was made; the XLSX by its sheet and
// styles: its package carries it too).
TEST_F(HistoryTableExportsTest, AFixedStatusHistoryExportsAsItAlwaysHas)
{
    fillFixedStatusHistory(db);
    const QString golden = QStringLiteral(VANTELO_SOURCE_DIR "/tests/app/core/data/services/export_data/golden/");
    for (const ExportType type : {ExportType::csv, ExportType::xlsx, ExportType::pdf}) {
        SCOPED_TRACE(extensionOf(type).toStdString());
        written.reset();
        TableExport source = HistoryTableExports::statusHistory(*db.service, {});
        const QString base = out.filePath(QStringLiteral("historico"));
        waitForTask(service.call(source.columns, source.table, std::move(source.rows), type, base));
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        ASSERT_TRUE(written);
        QByteArray actual;
        QString name;
        if (type == ExportType::csv) {
            actual = readBytes(*written);
            name = QStringLiteral("status_history.csv");
        } else if (type == ExportType::xlsx) {
            actual = (readXlsxPart(*written, QStringLiteral("xl/worksheets/sheet1.xml")) + u'\n'
                      + readXlsxPart(*written, QStringLiteral("xl/styles.xml")))
                         .toUtf8();
            name = QStringLiteral("status_history_xlsx.xml");
        } else {
            // The page count goes on the first line, so a change in paging fails even if the text
            // stays the same.
            actual = (QString::number(pdfPageCount(*written)) + u'\n' + pdfText(*written)).toUtf8();
            name = QStringLiteral("status_history_pdf.txt");
        }
        // A change to how numbers, dates or styles are written shows up here, so an intended one
        // needs new reference files as well.
        EXPECT_EQ(actual, readBytes(golden + name));
    }
}

// A stored time that the local clock skipped (here the hour a daylight-saving
// change jumps over) exports as it was stored; read as a local time it is no
// time at all, and it used to fail the whole export.
TEST_F(HistoryTableExportsTest, AStoredTimeInASkippedHourExportsAsStored)
{
    // The zone has to be in force while the row is queried and exported; being optional lets the
    // test end it before the checks. In New York the clocks went from 02:00 to 03:00 on 10 March
    // 2024, so 02:30 did not exist there.
    std::optional<ScopedTimeZone> zone(std::in_place, "America/New_York");
    db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                             "battery_charge, battery_voltage, temperature, status, created_at) VALUES "
                             "(220, 220, 40, 60, 100, 27.2, 31, 0, '2024-03-10 02:30:00')"));
    TableExport source = HistoryTableExports::statusHistory(*db.service, {});
    const QString base = out.filePath(QStringLiteral("salto"));
    waitForTask(service.call(source.columns, source.table, std::move(source.rows), ExportType::csv, base));
    zone.reset();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_TRUE(written);
    // value() gives an empty result when a record or cell is missing, so a short file fails the
    // comparison instead of reading past the end. Record 1 is the first data row.
    EXPECT_EQ(parseCsv(*written).value(1).value(0), QStringLiteral("10/03/2024 02:30:00"));
}
