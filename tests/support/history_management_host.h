#pragma once

// The real program (root module, core, window and frame) against the UPS
// simulator, for the history-management page through its route. The host
// gives a folder chooser that answers what the test says and a scripted
// free-space check; files live in a temporary folder and every tutorial
// counts as presented. Header-only; GUI test folders only.

#include "app/core/ui/controls/select_core.h"
#include "app/utils/folder_chooser.h"
#include "platform/di/binder.h"
#include "support/app_route_host.h"
#include "support/pointer_controls.h"
#include "support/settled_layout.h"
#include "support/ups_history_management_fixture.h"
#include "support/wait_until_still.h"

// The toast of a successful save.
inline const QString kHistorySettingsSaved =
    QStringLiteral("As configurações de gestão do histórico do UPS foram salvas com sucesso!");

class ScriptedFolderChooser : public FolderChooser
{
public:
    std::optional<QString> answer;
    QStringList asked; // the confirm label of each call
    QCoro::Task<std::optional<QString>> chooseFolder(QString, QString acceptLabel, QString) override
    {
        asked.append(acceptLabel);
        co_return answer;
    }
};

class HistoryManagementHost : public AppRouteHost
{
protected:
    void bindHost(Binder &host) override
    {
        host.instance<FolderChooser>(std::shared_ptr<FolderChooser>(folders));
        host.instance<FreeDiskSpaceService>(std::shared_ptr<FreeDiskSpaceService>(freeSpace));
    }
    QStringList presentedTutorials() const override
    {
        return {QStringLiteral("/"), QStringLiteral("/ups_history_management/")};
    }

    // A press (see press()) and the page's answer drawn.
    static void tap(QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        press(widget, at);
        pumpEvents(std::chrono::milliseconds(30));
    }
    // A choice made as the user makes it: the select scrolled into sight
    // and standing still (a dialog's slides in), its list opened with a
    // click and the entry clicked.
    static void choose(SelectCore *select, const QString &label)
    {
        ASSERT_NE(select, nullptr) << label.toStdString();
        ASSERT_TRUE(select->isEnabled()) << label.toStdString();
        scrollIntoView(select->field());
        ASSERT_TRUE(waitUntilStill(select->field())) << label.toStdString();
        ASSERT_TRUE(chooseInSelect(select, label)) << label.toStdString();
        // The closing list still lies over the window.
        ASSERT_TRUE(waitUntil([&] { return select->listWidget() == nullptr; }))
            << "the list stays after " << label.toStdString();
        pumpEvents(std::chrono::milliseconds(20));
    }

    // The program's own store.
    std::shared_ptr<LocalStorage> storage() { return router->rootInjector()->get<LocalStorage>(); }
    void seed(const QString &key, const QVariant &value) { waitForTask(storage()->set(key, value, false)); }
    std::optional<QVariant> stored(const QString &key, QMetaType type)
    {
        return waitForTask(storage()->getValue(key, type));
    }
    qint64 rows()
    {
        const QList<SqlRow> counted = waitForTask(database()->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")));
        return counted.first().value(QStringLiteral("n")).toLongLong();
    }
    // The rows insertRows() made (an hour old), without any the running
    // recording stores meanwhile.
    qint64 insertedRows()
    {
        const QString before = QDateTime::currentDateTime().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QList<SqlRow> counted = waitForTask(database()->query(
            QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE created_at < ?"), {before}));
        return counted.first().value(QStringLiteral("n")).toLongLong();
    }
    void insertRows(int count)
    {
        auto db = database();
        const QDateTime last = QDateTime::currentDateTime().addSecs(-3600);
        for (int i = 0; i < count; ++i)
            waitForTask(db->insert(
                QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                               "battery_charge, battery_voltage, temperature, status, created_at) "
                               "VALUES (220, 220, 30, 60, 100, 13.5, 30, 1, ?)"),
                {last.addSecs(-i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
    }

    std::shared_ptr<ScriptedFolderChooser> folders = std::make_shared<ScriptedFolderChooser>();
    std::shared_ptr<ScriptedFreeSpace> freeSpace = std::make_shared<ScriptedFreeSpace>();
};
