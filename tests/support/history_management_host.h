#pragma once

// The real program (root module, core, window and frame) against the UPS
// simulator, for the history-management page through its route. The host
// gives a folder chooser that answers what the test says and a scripted
// free-space check; files live in a temporary folder and every tutorial
// counts as presented. Header-only; GUI test folders only.

#include "app/utils/folder_chooser.h"
#include "platform/di/binder.h"
#include "support/task_pages_host.h"
#include "support/ups_history_management_fixture.h"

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

class HistoryManagementHost : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        std::shared_ptr<FolderChooser> chooser = folders;
        std::shared_ptr<FreeDiskSpaceService> space = freeSpace;
        router = std::make_unique<Router>(std::make_unique<AppModule>(), nullptr, [chooser, space](Binder &host) {
            host.instance<FolderChooser>(chooser);
            host.instance<FreeDiskSpaceService>(space);
        });
        window = std::make_unique<AppWindow>();
        widget = new AppWidget(*router, window.get());
        auto tutorials = router->rootInjector()->get<TutorialStatusService>();
        for (const char *path : {"/", "/ups_history_management/"})
            waitForTask(tutorials->markAsPresented(QString::fromLatin1(path)));
        router->start();
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return widget->themeBloc()->stateIs<AppThemeLoadedState>(); }));
        toasts = std::make_unique<ToastRecorder>(window.get());
    }

    void TearDown() override
    {
        toasts.reset();
        if (window)
            window->setPreventClose(false);
        window.reset();
        router.reset();
        qputenv("XDG_DATA_HOME", saved);
        UpsSimulatorFixture::TearDown();
    }

    template <typename P>
    P *go(const QString &path)
    {
        EXPECT_TRUE(router->navigate(path)) << path.toStdString();
        P *page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QWidget *current = router->currentPage();
            page = current ? current->findChild<P *>() : nullptr;
            return page && page->isVisible();
        })) << path.toStdString();
        return page;
    }

    // The program's own store and database.
    std::shared_ptr<LocalStorage> storage() { return router->rootInjector()->get<LocalStorage>(); }
    std::shared_ptr<SQLiteService> sqlite() { return router->rootInjector()->get<SQLiteService>(); }
    void seed(const QString &key, const QVariant &value) { waitForTask(storage()->set(key, value, false)); }
    std::optional<QVariant> stored(const QString &key, QMetaType type)
    {
        return waitForTask(storage()->getValue(key, type));
    }
    qint64 rows()
    {
        auto database = waitForTask(sqlite()->openDatabase());
        const QList<SqlRow> counted = waitForTask(database->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")));
        return counted.first().value(QStringLiteral("n")).toLongLong();
    }
    void insertRows(int count)
    {
        auto database = waitForTask(sqlite()->openDatabase());
        const QDateTime last = QDateTime::currentDateTime().addSecs(-3600);
        for (int i = 0; i < count; ++i)
            waitForTask(database->insert(
                QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                               "battery_charge, battery_voltage, temperature, status, created_at) "
                               "VALUES (220, 220, 30, 60, 100, 13.5, 30, 1, ?)"),
                {last.addSecs(-i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
    }

    bool toastSaid(const QString &message, int times = 1)
    {
        return waitUntil([&] { return toasts->messages.count(message) >= times; }, std::chrono::seconds(10));
    }

    QTemporaryDir home;
    QByteArray saved;
    ShutdownLog shutdownLog;
    std::shared_ptr<ScriptedFolderChooser> folders = std::make_shared<ScriptedFolderChooser>();
    std::shared_ptr<ScriptedFreeSpace> freeSpace = std::make_shared<ScriptedFreeSpace>();
    std::unique_ptr<Router> router;
    std::unique_ptr<AppWindow> window;
    AppWidget *widget = nullptr;
    std::unique_ptr<ToastRecorder> toasts;
};
