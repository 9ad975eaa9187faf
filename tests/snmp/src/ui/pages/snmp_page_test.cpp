/*
 * Drives the SNMP settings page as a user would, typing and clicking, and compares three results:
 * the row in `snmp_configuration`, the toasts, and what the fields show. Each test opens a page
 * over a temporary database, and a save counts as over when `isSaving()` turns false. The tests
 * cover the choice between insert and update, empty fields, repeated presses, writes that fail,
 * and a page deleted while its write is pending.
 */
#include "snmp/src/ui/pages/snmp_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "support/database_hold.h"
#include "support/kit_host.h"
#include "support/settings_pages_host.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class SnmpPageTest : public ::testing::Test
{
protected:
    // Returns once the page has filled its fields from the database; typing earlier could be
    // overwritten by that load. It uses EXPECT because ASSERT needs a function that returns void.
    SnmpPage *open()
    {
        auto *page = host.add(new SnmpPage(sqlite));
        EXPECT_TRUE(waitUntil([&] { return page->isFilled(); }));
        return page;
    }
    void fill(SnmpPage *page, const QString &address, const QString &port, const QString &trap)
    {
        typeText(page->addressField()->editor(), address);
        typeText(page->portField()->editor(), port);
        typeText(page->trapPortField()->editor(), trap);
    }
    // Returns when the page is no longer saving, whether the row was written, refused or never
    // sent because a field was empty.
    void save(SnmpPage *page)
    {
        click(page->saveButton());
        ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    }
    QList<SqlRow> rows() { return db.query(QStringLiteral("SELECT * FROM snmp_configuration ORDER BY id")); }
    // Waits up to ten seconds for the message to have been recorded `times` times. Earlier toasts
    // count too, so a test that repeats a save clears the list first.
    bool toastSaid(const QString &message, int times = 1)
    {
        return waitUntil([&] { return toasts.messages.count(message) >= times; }, 10s);
    }

    TemporaryDatabase db;
    // The service belongs to `db`; the empty deleter lets the page share it without freeing it.
    // `db` is declared first and so destroyed last.
    std::shared_ptr<SQLiteService> sqlite{db.service.get(), [](SQLiteService *) {}};
    KitHost host;
    ToastRecorder toasts{host.window()};
};

TEST_F(SnmpPageTest, TheFirstSaveInsertsTheRowLaterSavesUpdateItAndAVisitShowsIt)
{
    SnmpPage *page = open();
    EXPECT_EQ(page->addressField()->text(), "");
    // Letters never reach the port; the trap port takes any text, stored as typed.
    fill(page, QStringLiteral(" 192.0.2.10 "), QStringLiteral("16a1"), QStringLiteral("trap 162"));
    EXPECT_EQ(page->portField()->text(), "161");
    save(page);
    ASSERT_TRUE(toastSaid(SnmpPage::kSaved));
    QList<SqlRow> stored = rows();
    ASSERT_EQ(stored.size(), 1);
    // The spaces around the address are kept: the page stores the text without trimming it.
    EXPECT_EQ(stored.first().value("ip_address").toString(), " 192.0.2.10 ");
    EXPECT_EQ(stored.first().value("snmp_port").toString(), "161");
    EXPECT_EQ(stored.first().value("snmp_trap_port").toString(), "trap 162");
    // A full "yyyy-MM-dd HH:mm:ss" is 19 characters long.
    EXPECT_EQ(stored.first().value("created_at").toString().size(), 19);

    fill(page, QStringLiteral("192.0.2.20"), QStringLiteral("1161"), QStringLiteral("1162"));
    save(page);
    ASSERT_TRUE(toastSaid(SnmpPage::kChanged));
    stored = rows();
    // Still one row: the second save changed the stored one instead of adding another.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("ip_address").toString(), "192.0.2.20");

    // The next visit shows the stored row.
    delete page;
    SnmpPage *again = open();
    EXPECT_EQ(again->addressField()->text(), "192.0.2.20");
    EXPECT_EQ(again->portField()->text(), "1161");
    EXPECT_EQ(again->trapPortField()->text(), "1162");
}

TEST_F(SnmpPageTest, AnEmptyFieldStoresNothingAndShowsNothing)
{
    SnmpPage *page = open();
    for (int empty = 0; empty < 3; ++empty) {
        QStringList texts{"192.0.2.1", "161", "162"};
        texts[empty].clear();
        fill(page, texts.at(0), texts.at(1), texts.at(2));
        save(page);
        QList<bool> flags{false, false, false};
        flags[empty] = true;
        EXPECT_EQ(page->emptyFlags(), flags);
    }
    // The condition never holds, so this is a plain wait that gives a late toast or row time to
    // appear before their absence is checked.
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(toasts.messages.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(SnmpPageTest, PressesWhileASaveRunsAreIgnored)
{
    SnmpPage *page = open();
    fill(page, QStringLiteral("192.0.2.1"), QStringLiteral("161"), QStringLiteral("162"));
    {
        // The first save waits on the database while the later presses come;
        // unheld, it could end (and its toast slide in) between two presses.
        DatabaseHold hold(db.database());
        click(page->saveButton());
        // The click must have set the flag at once, since the presses below are refused by it.
        ASSERT_TRUE(page->isSaving());
        click(page->saveButton());
        click(page->saveButton());
    }
    // This wait stands outside the block because the save cannot end while the database is held.
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    ASSERT_TRUE(toastSaid(SnmpPage::kSaved));
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(rows().size(), 1);
    // The whole list is compared: a second save would have added another toast.
    EXPECT_EQ(toasts.messages, QStringList{SnmpPage::kSaved});
}

TEST_F(SnmpPageTest, AFailedOrEmptyWriteIsReportedAsAnErrorNotAsSaved)
{
    struct Case {
        const char *name;
        // RAISE(ABORT) makes the statement fail, while RAISE(IGNORE) skips the row without an
        // error, so that update succeeds with zero rows changed.
        const char *trigger; // makes the write fail or change nothing
        bool withRow;
    };
    const std::vector<Case> cases{
        {"insert refused", "CREATE TRIGGER refuse BEFORE INSERT ON snmp_configuration BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;", false},
        {"update refused", "CREATE TRIGGER refuse BEFORE UPDATE ON snmp_configuration BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;", true},
        {"update changes no row", "CREATE TRIGGER refuse BEFORE UPDATE ON snmp_configuration BEGIN "
                                  "SELECT RAISE(IGNORE); END;", true},
        {"table unreadable", "DROP TABLE snmp_configuration;", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto database = db.database();
        // Dropping the table also drops its triggers, so each case can create `refuse` anew and
        // starts from an empty table.
        waitForTask(database->execute(QStringLiteral("DROP TABLE IF EXISTS snmp_configuration; "
                                                     "CREATE TABLE snmp_configuration (id INTEGER PRIMARY KEY "
                                                     "AUTOINCREMENT, ip_address TEXT NOT NULL, snmp_port TEXT NOT "
                                                     "NULL, snmp_trap_port TEXT NOT NULL, created_at DATETIME "
                                                     "DEFAULT CURRENT_TIMESTAMP NOT NULL);")));
        // The row must be there before the page opens, as it is what turns the save into an
        // update.
        if (c.withRow)
            db.insert(QStringLiteral("INSERT INTO snmp_configuration (ip_address, snmp_port, snmp_trap_port) "
                                     "VALUES ('a', '1', '2')"));
        waitForTask(database->execute(QString::fromLatin1(c.trigger)));
        // The error toast of the case before would otherwise satisfy the wait below.
        toasts.messages.clear();
        SnmpPage *page = open();
        fill(page, QStringLiteral("192.0.2.9"), QStringLiteral("9161"), QStringLiteral("9162"));
        save(page);
        ASSERT_TRUE(toastSaid(SnmpPage::kError));
        EXPECT_FALSE(toasts.messages.contains(SnmpPage::kSaved));
        EXPECT_FALSE(toasts.messages.contains(SnmpPage::kChanged));
        // What was typed stays for another try.
        EXPECT_EQ(page->addressField()->text(), "192.0.2.9");
        delete page;
    }
}

TEST_F(SnmpPageTest, LeavingWhileASaveRunsChangesNothingOnScreen)
{
    SnmpPage *page = open();
    fill(page, QStringLiteral("192.0.2.1"), QStringLiteral("161"), QStringLiteral("162"));
    click(page->saveButton());
    delete page; // the save is still on the database worker
    // The write goes on without the page, and the row still arrives.
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 1; }));
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(toasts.messages.isEmpty());
}

} // namespace
