/*
 * Drives the history page's two tabs by taps and then looks for the effect in the core: new rows
 * in the database after a save on the recording tab, a CSV file in the chosen folder after one on
 * the export tab. Both tests call open() before they touch a tab, since it sets the page pointer
 * that the later steps use. A tab's widgets are used once it reports that it is built.
 */
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"

#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/widgets/action_buttons.h"
#include "ups_history_management/src/ui/widgets/export_time_picker.h"
#include "support/history_management_host.h"
#include "support/kit_host.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The page against the running core and the simulator: what the user saves
// is what the core then does.
class HistoryEndToEndTest : public HistoryManagementHost
{
protected:
    UpsHistoryManagementPage *open()
    {
        page = go<UpsHistoryManagementPage>(QStringLiteral("/ups_history_management/"));
        // EXPECT and not ASSERT, which cannot return from a function with a return value. After a
        // timeout the caller therefore still goes on with this pointer.
        EXPECT_TRUE(waitUntil([&] { return page && page->recording() && page->recording()->isBuilt(); }));
        return page;
    }
    // Rows stored with a creation time after `since`.
    qint64 rowsSince(const QDateTime &since)
    {
        // The bound is cut to whole seconds: 10:00:05.700 is compared as 10:00:05. COUNT without
        // GROUP BY gives one row even when nothing matches, which first() relies on.
        const QList<SqlRow> counted = waitForTask(
            database()->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE created_at > ?"),
                            {since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
        return counted.first().value(QStringLiteral("n")).toLongLong();
    }

    UpsHistoryManagementPage *page = nullptr;
};

} // namespace

TEST_F(HistoryEndToEndTest, ASaveOnTheRecordingTabChangesHowOftenTheCoreRecords)
{
    // Waiting for the UPS first keeps a missing connection from looking like a save that had no
    // effect.
    auto connection = router->rootInjector()->get<GetConnectionStateService>();
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }, 30s)) << "the UPS was not found";
    open();
    DataRecordingComponent *tab = page->recording();
    tap(tab->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return tab->intervalSelect()->isEnabled(); }));
    choose(tab->intervalSelect(), "Dia");
    choose(tab->periodSelect(), "1 Dia");
    choose(tab->frequencySelect(), "1 segundo");
    tap(tab->actions()->saveButton());
    ASSERT_TRUE(toastSaid(kHistorySettingsSaved));

    // By default a reading a minute; now one a second.
    const QDateTime since = QDateTime::currentDateTime();
    pumpEvents(1500ms);
    // One reading a minute could give at most one row in this time, so four rows can only come
    // from the new frequency.
    EXPECT_TRUE(waitUntil([&] { return rowsSince(since) >= 4; }, 20s)) << rowsSince(since) << " rows";
}

TEST_F(HistoryEndToEndTest, ASaveOnTheExportTabMakesTheCoreExportAtTheChosenMinute)
{
    insertRows(50);
    open();
    page->changePage(1);
    ASSERT_TRUE(waitUntil([&] { return page->exporting() && page->exporting()->isBuilt(); }));
    DataExportComponent *tab = page->exporting();
    tap(tab->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return tab->folderField()->isEnabled(); }));
    QTemporaryDir out;
    // The chooser's answer has to be in place before the tap that asks for it.
    folders->answer = out.path();
    tap(tab->folderField());
    ASSERT_EQ(tab->folderField()->text(), out.path());
    choose(tab->formatSelect(), "CSV");
    choose(tab->frequencySelect(), "Diariamente");
    // This very minute: it has begun, so the core exports at once.
    const QDateTime now = QDateTime::currentDateTime();
    tap(tab->timePicker()->field());
    DialogRoute *dial = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        DialogRoute *top = DialogHost::of(page)->top();
        dial = top && qobject_cast<TimePickerCore *>(top->content()) ? top : nullptr;
        return dial != nullptr;
    }));
    // Seconds are dropped, so at 14:07:42 the answer is 14:07:00, a moment already reached.
    dial->close(QTime(now.time().hour(), now.time().minute()));
    pumpEvents(30ms);
    tap(tab->actions()->saveButton());
    ASSERT_TRUE(toastSaid(kHistorySettingsSaved));

    QStringList files;
    EXPECT_TRUE(waitUntil([&] {
        files = QDir(out.path()).entryList({QStringLiteral("historico*.csv")}, QDir::Files);
        return !files.isEmpty();
    }, 30s));
    ASSERT_EQ(files.size(), 1);
    // Named after the moment of the export: the chosen minute (or the next,
    // when the save fell on its last second).
    const QString minute = now.toString(QStringLiteral("ddMMyy_HHmm"));
    const QString next = now.addSecs(60).toString(QStringLiteral("ddMMyy_HHmm"));
    EXPECT_TRUE(files.first() == "historico" + minute + ".csv" || files.first() == "historico" + next + ".csv")
        << files.first().toStdString();
    QFile file(out.filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With 50 rows inserted above, more than 40 line breaks show that the history itself was
    // written and not just a header.
    EXPECT_GT(file.readAll().count('\n'), 40);
}
