/*
 * Builds AppModule in a real Router and checks where each path leads, which services are shared,
 * and when state holders close. Most tests use a fixture that points the program's data folder at
 * a temporary directory before the router exists, then navigate and inspect the current page or
 * the root injector. The last test runs against a UPS simulator and counts commands, database rows
 * and scheduled jobs while pages change. Pages and stored settings settle through the event loop,
 * so checks on them usually wait for a condition instead of reading straight after navigation.
 */
#include "app/app_module.h"
#include "oberix/src/ui/pages/oberix_page.h"

#include "app/core/ui/placeholder_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/app_theme_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"
#include "app/core/data/services/sqlite/sqlite_database.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "support/wait_until.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/modular/router.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"
#include "support/simulator_process.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// A path listed here must also be in builtScreens or builtPages once its screen exists; otherwise
// the walk over this list expects a PlaceholderPage at it. The simulator test navigates through
// the same list, so a new entry is covered there too.
const QStringList featurePages{
    "/scheduled_task_list/",
    "/events_and_failures/",
    "/status_history/",
    "/autonomy_test/",
    "/ups_history_management/",
    "/server/",
    "/snmp/",
    "/remote_connection/",
    "/oberix/",
    "/email_server/",
    "/telegram/",
    "/shutdown/",
    "/proxy/",
};

// Routes whose screens are built: no placeholder there.
const QStringList builtPages{
    "/email_server/",
};

// The screens built so far, by the object name of their page.
const QMap<QString, QString> builtScreens{
    {"/events_and_failures/", "EventsAndFailuresPage"},
    {"/shutdown/", "ShutdownPage"},
    {"/oberix/", "OberixPage"},
    {"/status_history/", "StatusHistoryPage"},
    {"/autonomy_test/", "AutonomyTestPage"},
    {"/proxy/", "ProxyPage"},
    {"/server/", "ServerPage"},
    {"/snmp/", "SnmpPage"},
    {"/remote_connection/", "RemoteConnectionPage"},
    {"/ups_history_management/", "UpsHistoryManagementPage"},
    {"/telegram/", "TelegramPage"},
    {"/scheduled_task_list/", "ScheduledTaskListPage"},
};

// Keeps the program's files in a temporary folder for one test.
struct TemporaryDataHome
{
    // The order of the members matters: dir is declared first, so the folder exists and the old
    // value is saved before the body replaces the variable.
    TemporaryDataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    // The body runs before the members are destroyed, so the variable stops pointing at the folder
    // before QTemporaryDir removes it.
    ~TemporaryDataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

class AppModuleTest : public ::testing::Test
{
protected:
    AppModuleTest() : router(std::make_unique<AppModule>()) {}

    void SetUp() override { ASSERT_TRUE(dataHome.dir.isValid()); }

    // Gives back the placeholder found in the new page, or null where there is none, which is how
    // the tests recognise a built screen. A refused navigation is recorded as a failure but does
    // not end the test. Only one round of pending events is processed, so anything slower needs
    // its own wait in the caller.
    PlaceholderPage *go(const QString &path, const QVariantMap &data = {})
    {
        EXPECT_TRUE(router.navigate(path, data)) << path.toStdString();
        QCoreApplication::processEvents();
        return PlaceholderPage::in(router.currentPage());
    }

    // Must stay above router: members are built in this order and destroyed in reverse, so the
    // module is created with the temporary folder already set and is gone before the folder is.
    TemporaryDataHome dataHome;
    Router router;
};

} // namespace

namespace {
// The home page may be the current page itself or sit somewhere inside it, so both are tried. Null
// means there is no current page or it holds no home page.
UpsStatusMonitoringPage *homePageOf(Router &router)
{
    QWidget *page = router.currentPage();
    if (!page)
        return nullptr;
    if (auto *home = qobject_cast<UpsStatusMonitoringPage *>(page))
        return home;
    return page->findChild<UpsStatusMonitoringPage *>();
}
} // namespace

TEST_F(AppModuleTest, TheFirstPageIsHome)
{
    ASSERT_TRUE(router.start());
    EXPECT_EQ(router.currentPath(), "/");
    ASSERT_NE(homePageOf(router), nullptr);
}

TEST_F(AppModuleTest, LeavingHomeClosesItsStateHolderAndComingBackMakesAFreshOne)
{
    ASSERT_TRUE(router.start());
    UpsStatusMonitoringPage *home = homePageOf(router);
    ASSERT_NE(home, nullptr);
    // Holding a share keeps the object alive after its page is gone, so isClosed() can still be
    // asked. It also keeps the address taken, so the later comparison of pointers cannot match by
    // a reused allocation.
    const std::shared_ptr<UpsStatusMonitoringBloc> held = home->bloc();

    go("/status_history/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->isClosed(); }, 5000));
    go("/");
    UpsStatusMonitoringPage *again = homePageOf(router);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->bloc(), held);
    EXPECT_FALSE(again->bloc()->isClosed());
}

TEST_F(AppModuleTest, EveryFeaturePageStandsAtItsPathAndBackHome)
{
    router.start();
    for (const QString &path : featurePages) {
        // A path in builtScreens must show a page with the given object name. One found only in
        // builtPages, such as "/email_server/", is checked just for having no placeholder. A path
        // in neither must show a placeholder that carries its route name and no error.
        if (builtScreens.contains(path)) {
            EXPECT_EQ(go(path), nullptr) << path.toStdString();
            EXPECT_EQ(router.currentPath(), path);
            ASSERT_NE(router.currentPage(), nullptr);
            EXPECT_NE(router.currentPage()->findChild<QWidget *>(builtScreens.value(path)), nullptr)
                << path.toStdString();
            go("/");
            continue;
        }
        PlaceholderPage *page = go(path);
        if (builtPages.contains(path)) {
            EXPECT_EQ(page, nullptr) << path.toStdString();
            EXPECT_EQ(router.currentPath(), path);
            ASSERT_NE(router.currentPage(), nullptr);
            go("/");
            continue;
        }
        ASSERT_NE(page, nullptr) << path.toStdString();
        EXPECT_EQ(router.currentPath(), path);
        EXPECT_EQ(page->route().name, path);
        EXPECT_FALSE(page->hasError()) << path.toStdString();
        go("/");
        EXPECT_EQ(router.currentPath(), "/");
    }
    // An unknown path is still accepted by navigate(), since go() expects true, and it ends at
    // home.
    go("/no_such_page/");
    EXPECT_EQ(router.currentPath(), "/");
}

TEST_F(AppModuleTest, TheAppWideSingletonsExistOnceAndLiveWithTheRouter)
{
    auto root = router.rootInjector();
    // Fetched before start() so that the same pointer can be compared after pages have come and
    // gone.
    auto bloc = root->get<AppThemeBloc>();
    EXPECT_EQ(root->get<AppThemeService>(), root->get<AppThemeService>());
    EXPECT_EQ(root->get<AppThemeBloc>(), bloc);
    router.start();
    go("/status_history/");
    go("/");
    EXPECT_EQ(root->get<AppThemeBloc>(), bloc);
    EXPECT_FALSE(bloc->isClosed());
}

// The router's navigation asks for each page's tutorial on its first visits,
// until it was presented; a pop asks nothing.
TEST_F(AppModuleTest, EachPagesTutorialIsPublishedUntilPresented)
{
    auto root = router.rootInjector();
    auto show = root->get<ShowTutorialService>();
    QStringList published;
    // Connected before start(), or the home page's publication could be missed. An empty list is
    // recorded as "none", which makes a page without a tutorial visible in the count.
    QObject::connect(show.get(), &ShowTutorialService::stream, show.get(), [&](const QList<TutorialContent> &pages) {
        published.append(pages.isEmpty() ? QStringLiteral("none") : pages.front().title);
    });
    router.start();
    ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
    EXPECT_EQ(published, QStringList{"Introdução"});
    // Without this mark the later go("/") would publish home's tutorial again. The expected
    // sequence is home (1), block monitoring (2), nothing for the pop or the return home, then
    // "none" for the edit page (3).
    waitForTask(root->get<TutorialStatusService>()->markAsPresented(router.currentPath()));

    EXPECT_TRUE(router.push("/block_monitoring/"));
    ASSERT_TRUE(waitUntil([&] { return published.size() == 2; }));
    EXPECT_EQ(published.back(), "Monitoramento por Blocos");
    router.pop();
    go("/");
    go("/scheduled_task_list/edit_tasks/3");
    ASSERT_TRUE(waitUntil([&] { return published.size() == 3; }));
    EXPECT_EQ(published.back(), "none");
    // Gives a late, unwanted publication time to arrive before the count is checked a second time.
    pumpEvents(std::chrono::milliseconds(300));
    EXPECT_EQ(published.size(), 3);
}

TEST(AppModule, DisposingTheRootClosesTheThemeStateHolder)
{
    TemporaryDataHome dataHome;
    std::shared_ptr<AppThemeBloc> bloc;
    {
        // The inner scope destroys the router, while bloc, declared outside it, keeps the object
        // alive to be asked whether it was closed.
        Router router(std::make_unique<AppModule>());
        bloc = router.rootInjector()->get<AppThemeBloc>();
    }
    EXPECT_TRUE(bloc->isClosed());
}

TEST_F(AppModuleTest, TheTaskPagesStandAtTheirPathsAndTheEditPageTakesItsIdAsText)
{
    router.start();
    go("/scheduled_task_list/schedule_tasks/");
    EXPECT_EQ(router.currentPath(), "/scheduled_task_list/schedule_tasks/");
    EXPECT_NE(router.currentPage()->findChild<ScheduleTasksPage *>(), nullptr);
    go("/");

    struct Case
    {
        QString path;
        QString message;
    };
    // With an empty store, "12" is a valid id that matches no task, while "doze" and a missing id
    // fail as identifiers. Each path must still open the edit page and show its own message
    // instead of the form.
    const std::vector<Case> cases{
        {"/scheduled_task_list/edit_tasks/12", "Erro ao carregar o evento: tarefa não encontrada"},
        {"/scheduled_task_list/edit_tasks/doze", "Erro ao carregar o evento: identificador inválido"},
        {"/scheduled_task_list/edit_tasks/", "Erro ao carregar o evento: identificador inválido"},
    };
    for (const auto &c : cases) {
        go(c.path);
        EXPECT_EQ(router.currentPath(), c.path);
        auto *page = router.currentPage()->findChild<EditTasksPage *>();
        ASSERT_NE(page, nullptr) << c.path.toStdString();
        ASSERT_TRUE(waitUntil([&] { return !page->showsLoading(); })) << c.path.toStdString();
        EXPECT_FALSE(page->showsForm());
        EXPECT_EQ(page->messageLabel()->text(), c.message) << c.path.toStdString();
        go("/");
    }
}

TEST_F(AppModuleTest, TheOberixPageReceivesTheDataMap)
{
    router.start();
    // An initialStep of 1 must bring up the page's stepTwo(), and the route must keep the whole
    // map unchanged.
    const QVariantMap data{{"initialStep", 1}, {"field", "trigger"}};
    EXPECT_EQ(go("/oberix/", data), nullptr);
    ASSERT_NE(router.currentPage(), nullptr);
    auto *page = router.currentPage()->findChild<OberixPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(router.currentRoute().data, data);
    // The step asked for, once the (empty) settings are read.
    ASSERT_TRUE(waitUntil([&] { return page->stepTwo() != nullptr; }));
}

namespace {

// The router is a local of the test rather than a member, so it is created after SetUp has run and
// destroyed before the simulator and the data folder are taken down.
class AppModuleWithUpsTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        ASSERT_TRUE(dataHome.dir.isValid());
    }

    TemporaryDataHome dataHome;
};

} // namespace

// The feature modules that import the root and the core modules reach their
// live instances: wandering through every page never starts a second link,
// poll or recording job. Recording every second makes a second cadence show
// as twice the rows.
TEST_F(AppModuleWithUpsTest, NavigatingEverywhereKeepsOnePollAndOneRecording)
{
    Router router(std::make_unique<AppModule>());
    auto root = router.rootInjector();
    auto serial = root->get<UpsSerialService>();
    auto status = root->get<GetStatusService>();
    auto scheduler = root->get<CronScheduler>();
    auto storage = root->get<LocalStorage>();
    // The cast reaches isRunning() and settings() on the implementation. The pointer owns nothing
    // and relies on the root injector keeping the service alive.
    auto *recording = dynamic_cast<ScheduleStatusSavingServiceImpl *>(root->get<ScheduleStatusSavingService>().get());
    ASSERT_NE(recording, nullptr);
    // Both settings are stored before start() so the recording job starts from them; the wait
    // below confirms that a period of 1 was really taken up.
    waitForTask(storage->set(StorageKeys::statusRecording,
                             StatusRecordingModel{RecordingInterval::day, 1, 1, {}}.toJson()));
    waitForTask(storage->set(StorageKeys::isDataRecordingEnabled, true));
    ASSERT_TRUE(router.start());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return status->lastStatus().has_value() && recording->isRunning() && recording->settings()
                && recording->settings()->recordingToDatabasePeriod == 1;
        },
        20000));
    // Taken only once polling and recording are running, so any later difference comes from
    // navigation.
    const int jobs = scheduler->jobCount();
    auto database = waitForTask(root->get<SQLiteService>()->openDatabase());
    auto rowCount = [&] {
        return waitForTask(database->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")))
            .value(0)
            .value(QStringLiteral("n"))
            .toInt();
    };

    simulator.clearReceived();
    const int rowsBefore = rowCount();
    QElapsedTimer window;
    window.start();
    // The 13 feature pages and two task pages make 15 paths. Each is entered and left with 20 ms
    // waits, so a round lasts at least 0.6 s and the five rounds at least 3 s.
    for (int round = 0; round < 5; ++round) {
        const QStringList everyPage = featurePages
            + QStringList{"/scheduled_task_list/schedule_tasks/", "/scheduled_task_list/edit_tasks/3"};
        for (const QString &path : everyPage) {
            ASSERT_TRUE(router.navigate(path));
            QTest::qWait(20);
            ASSERT_TRUE(router.navigate(QStringLiteral("/")));
            QTest::qWait(20);
        }
    }
    // These lower bounds prove that polling and recording are still alive; without them the upper
    // limits below would also pass if both had stopped.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), 6, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() >= rowsBefore + 3; }, 20000));
    // No more than one per whole second passed, give or take the edges of
    // the window.
    const qint64 seconds = window.elapsed() / 1000;
    const int polls = int(simulator.receivedCommands().count(QStringLiteral("Q1")));
    // After 8.4 s, for instance, seconds is 8 and up to 10 polls are accepted, whereas a second
    // poll at the same pace would give about 16.
    EXPECT_LE(polls, seconds + 2);
    EXPECT_LE(rowCount() - rowsBefore, seconds + 2);
    // Catches an extra job that was registered but has not yet fired often enough to show in the
    // counts.
    EXPECT_EQ(scheduler->jobCount(), jobs);
    EXPECT_EQ(root->get<UpsSerialService>(), serial);
    EXPECT_EQ(root->get<GetStatusService>(), status);
    EXPECT_EQ(router.currentPath(), "/");
}
