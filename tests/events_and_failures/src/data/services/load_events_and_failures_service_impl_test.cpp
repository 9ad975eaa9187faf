/*
 * Checks the paged query behind the events log on a temporary database that holds one fixed set of
 * 17 rows. The load() helper blocks on the service's task and returns one page, and events()
 * flattens such a page to "event/alert" texts so that content and order are compared together. The
 * tests cover filter matching, totals and sorting, page borders between rows of equal time, and
 * errors, which reach the caller as exceptions.
 */
#include "events_and_failures/src/data/services/load_events_and_failures_service_impl.h"

#include "app/core/models/date_filter.h"
#include "support/events_log_rows.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

FilterQuery event(const QString &text)
{
    return {QStringLiteral("event_description"), SqlOperator::equal, text};
}

// The cases below fix what like means here: the stored text must start with the value, so
// "Bateria" finds "Bateria (12%)". A lone "%" finds nothing, neither as a wildcard nor as the sign
// inside that same text.
FilterQuery alert(const QString &text)
{
    return {QStringLiteral("alert_description"), SqlOperator::like, text};
}


class LoadEventsAndFailuresTest : public ::testing::Test
{
protected:
    void SetUp() override { eventslog::seedEveryKind(db); }

    ListResponseModel<EventsAndFailuresModel> load(QList<FilterQuery> filters, int rowsPerPage = 100, int page = 1,
                                                   bool isAsc = false,
                                                   const QString &orderBy = QStringLiteral("created_at"))
    {
        LoadEventsAndFailuresService &loader = service;
        return waitForTask(loader.load(std::move(filters), rowsPerPage, page, isAsc, orderBy));
    }

    // Relies on load()'s defaults: 100 rows per page hold the whole seed, so no match is cut off,
    // and the descending created_at order gives newest first.
    QStringList events(const QList<FilterQuery> &filters)
    {
        QStringList texts;
        for (const EventsAndFailuresModel &row : load(filters).items)
            texts << row.eventDescription + QLatin1Char('/') + row.alertDescription;
        return texts;
    }

    TemporaryDatabase db;
    LoadEventsAndFailuresServiceImpl service{*db.service};
};

TEST_F(LoadEventsAndFailuresTest, FiltersSelectTheirRowsNewestFirst)
{
    const struct {
        const char *name;
        QList<FilterQuery> filters;
        QStringList expected;
    } cases[] = {
        {"every minutes test, of any number of digits",
         {event(QStringLiteral("Teste bateria (minutos)"))},
         {"Teste bateria (120m)/Falha no evento", "Teste bateria (15m)/Evento cancelado",
          "Teste bateria (1m)/Evento ok"}},
        {"the 10-second test by its text", {event(QStringLiteral("Teste bateria (10s)"))},
         {"Teste bateria (10s)/Evento ok"}},
        {"minutes test and an alert", {event(QStringLiteral("Teste bateria (minutos)")), alert(QStringLiteral("Evento ok"))},
         {"Teste bateria (1m)/Evento ok"}},
        {"an alert that starts the stored text",
         {event(QStringLiteral("Atualização em tempo real")), alert(QStringLiteral("Bateria"))},
         {"Atualização em tempo real/Bateria descarregada", "Atualização em tempo real/Bateria (12%)"}},
        {"a value of the readings", {alert(QStringLiteral("Tensão de entrada"))},
         {"Atualização em tempo real/Tensão de entrada (0VAC)"}},
        {"wildcards in a value are plain characters", {alert(QStringLiteral("%"))}, {}},
        {"the shutdown records", {event(QStringLiteral("Shutdown"))},
         {"Shutdown/Shutdown não executado", "Shutdown/Shutdown iniciado"}},
        {"a date range, bounds included",
         {DateFilter::start(QDateTime(QDate(2026, 2, 10), QTime(8, 15))),
          DateFilter::end(QDateTime(QDate(2026, 2, 10), QTime(8, 16, 59, 999)))},
         {"Bipe/Desativo", "Bipe/Ativo"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(events(c.filters), c.expected);
    }
}

TEST_F(LoadEventsAndFailuresTest, PagesCountTheFilterAndSortByAnyColumn)
{
    // 17 rows at 10 per page make two pages: rows 16 down to 7 of the seed, then the seven rows 6
    // down to 0.
    const auto first = load({}, 10, 1);
    EXPECT_EQ(first.totalItems, 17);
    EXPECT_EQ(first.totalPages, 2);
    EXPECT_EQ(first.page, 1);
    ASSERT_EQ(first.items.size(), 10);
    EXPECT_EQ(first.items.first().eventDescription, "Bipe");
    EXPECT_EQ(first.items.first().createdAt, QDateTime(QDate(2026, 2, 10), QTime(8, 16)));
    EXPECT_TRUE(first.items.first().id.has_value());
    EXPECT_EQ(load({}, 10, 2).items.size(), 7);
    // A known total is not counted again; the next page continues from the
    // keys of the one shown.
    TablePageRequest next;
    next.page = 2;
    // Wrong on purpose: a fresh count would give 17, so getting 99 back proves that the known
    // total was used.
    next.knownTotal = 99;
    next.from = first.keys;
    LoadEventsAndFailuresService &loader = service;
    const auto second = waitForTask(loader.load({}, next));
    EXPECT_EQ(second.totalItems, 99);
    ASSERT_EQ(second.items.size(), 7);
    EXPECT_EQ(second.items.first().eventDescription, eventslog::everyKind()[6].event);

    const auto byEvent = load({}, 3, 1, true, QStringLiteral("event_description"));
    EXPECT_EQ(byEvent.items.first().eventDescription, "Atualização em tempo real");
    // A column name cannot be bound as an SQL parameter, so an unknown one has to be refused with
    // an exception, both as sort column here and as filter column in the next check.
    EXPECT_THROW(load({}, 10, 1, false, QStringLiteral("created_at; DROP TABLE x")), std::invalid_argument);
    EXPECT_THROW(load({{QStringLiteral("nope"), SqlOperator::like, QStringLiteral("a")}}), std::invalid_argument);
}

TEST_F(LoadEventsAndFailuresTest, RowsOfTheSameSecondAreNeitherRepeatedNorSkippedAcrossPages)
{
    for (int i = 0; i < 7; ++i)
        eventslog::insert(db, {QStringLiteral("Bipe"), QStringLiteral("Ativo"), false}, QStringLiteral("2026-02-11 09:00:00"));
    for (const bool isAsc : {false, true}) {
        SCOPED_TRACE(isAsc ? "ascending" : "descending");
        QSet<int> seen;
        // Seven inserted and two seeded "Bipe" rows make nine, which fill three pages of 3. Pages
        // 4 to 8 must add nothing. A repeated id fails inside the loop and a skipped row leaves
        // the set smaller than nine, so both directions need a fixed order among rows of equal
        // created_at.
        for (int page = 1; page <= 8; ++page) {
            for (const EventsAndFailuresModel &row : load({event(QStringLiteral("Bipe"))}, 3, page, isAsc).items) {
                EXPECT_FALSE(seen.contains(*row.id)) << *row.id;
                seen.insert(*row.id);
            }
        }
        EXPECT_EQ(seen.size(), 9);
    }
}

TEST_F(LoadEventsAndFailuresTest, AMissingTableIsThrownToTheCaller)
{
    // Renaming the table makes the query itself fail; the error must reach the caller rather than
    // look like an empty page.
    db.query(QStringLiteral("ALTER TABLE events_and_failures RENAME TO events_old"));
    EXPECT_ANY_THROW(load({}));
}

} // namespace
