/*
 * Follows a tutorial from a route change to the pages shown. The route observer reacts to
 * navigation, the status service answers whether that route's tutorial is still due, and the show
 * service publishes its pages. What has been seen is kept as one JSON map under a single storage
 * key, which the status service reads asynchronously when it is built; questions and marks made
 * before that read ends have to wait for it or be merged with it. Each part is tested alone first,
 * then all three together with a recording navigator.
 */
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/tutorial/implements/tutorial_status_service_impl.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/tutorial/tutorial_route_observer.h"
#include "app/utils/tutorial/tutorial_data.h"
#include "support/memory_storage.h"
#include "support/recording_navigator.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace {

const QString kKey = QString(StorageKeys::tutorialRoutes);
// Compared as exact text, so the order of the keys matters as much as their values.
const QString kFirstStart = QStringLiteral(
    R"({"home":false,"block_monitoring":false,"scheduled_task_list":false,"schedule_tasks":false,)"
    R"("events_and_failures":false,"status_history":false,"autonomy_test":false,"ups_history_management":false,)"
    R"("oberix":false,"email_server":false,"telegram":false,"shutdown":false})");

// A store whose reads wait until released (a slow first read at start-up).
class GatedStorage : public MemoryStorage
{
public:
    // Opens the gate for reads already waiting and for later ones.
    bool released = false;
    bool readsAtOnce = false; // what is stored when asked, not when released
    // The key is taken by value because the coroutine may be suspended long after the caller's
    // argument is gone.
    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        // The outer optional says whether an early read was made, the inner one what it found.
        // Finding nothing is a valid early result and must be told apart from not having looked.
        std::optional<std::optional<QVariant>> early;
        if (readsAtOnce) {
            QCoro::Task<std::optional<QVariant>> reading = MemoryStorage::getValue(key, type);
            early = co_await reading;
        }
        // Checks again every 5 ms with the event loop running, so the test can open the gate
        // meanwhile.
        while (!released) {
            QCoro::Task<void> pause = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await pause;
        }
        if (early)
            co_return *early;
        // Without an early read, the value is the one stored when the gate opens.
        QCoro::Task<std::optional<QVariant>> reading = MemoryStorage::getValue(std::move(key), type);
        co_return co_await reading;
    }
};

// The part of the router the observer uses.
RouteInfo page(const char *path)
{
    return RouteInfo{QString::fromLatin1(path), {}, {}};
}

// Collects each published list in order. The connection holds a pointer to this object, so it must
// not be copied or moved, and nothing may be published after it is gone.
struct Published
{
    explicit Published(ShowTutorialService &show)
    {
        QObject::connect(&show, &ShowTutorialService::stream, &show,
                         [this](const QList<TutorialContent> &pages) { lists.append(pages); });
    }
    QList<QList<TutorialContent>> lists;
};

} // namespace

TEST(TutorialStatusService, FirstStartStoresTheTwelveKeysInOrder)
{
    MemoryStorage storage;
    TutorialStatusServiceImpl service(storage);
    // Building the service only begins the first read; the defaults are written a little later.
    ASSERT_TRUE(waitUntil([&] { return storage.contains(kKey); }));
    EXPECT_EQ(storage.value(kKey).toString(), kFirstStart);
    EXPECT_TRUE(waitForTask(service.shouldPresentTutorial("home")));

    // Questions use a key but marks use a route: "/" stands for "home", and
    // "/scheduled_task_list/edit_tasks/3" below for "edit_tasks".
    waitForTask(service.markAsPresented("/"));
    EXPECT_FALSE(waitForTask(service.shouldPresentTutorial("home")));
    // A mark changes the value in place, so "home" stays first.
    EXPECT_TRUE(storage.value(kKey).toString().startsWith(QStringLiteral(R"({"home":true,"block_monitoring":false,)")));

    // A key met later is appended, due until it is marked.
    EXPECT_TRUE(waitForTask(service.shouldPresentTutorial("edit_tasks")));
    // The answer comes before the new key is necessarily stored, so the write is awaited.
    ASSERT_TRUE(waitUntil([&] { return storage.value(kKey).toString().endsWith(R"("shutdown":false,"edit_tasks":false})"); }));
    EXPECT_TRUE(waitForTask(service.shouldPresentTutorial("edit_tasks")));
    waitForTask(service.markAsPresented("/scheduled_task_list/edit_tasks/3"));
    EXPECT_FALSE(waitForTask(service.shouldPresentTutorial("edit_tasks")));
    EXPECT_TRUE(storage.value(kKey).toString().endsWith(R"("shutdown":false,"edit_tasks":true})"));
}

TEST(TutorialStatusService, StoredValues)
{
    struct Case {
        const char *name;
        QVariant stored;
        bool homeDue;
        bool blockDue;
        QString storedAfter; // empty: left as it was
    };
    // A readable map is left alone in storage, even with keys absent or of the wrong type: the
    // text "true" is not a boolean, so home counts as not yet seen. Only text that gives no object
    // is replaced by the defaults.
    const std::vector<Case> cases = {
        {"a stored map is read as it is", QStringLiteral(R"({"block_monitoring":false,"home":true})"), false, true, {}},
        {"a member that is not a boolean reads as false", QStringLiteral(R"({"home":"true","block_monitoring":true})"),
         true, false, {}},
        {"text that is not an object starts again", QStringLiteral("[true]"), true, true, kFirstStart},
        {"broken text starts again", QStringLiteral("{\"home\":tr"), true, true, kFirstStart},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStorage storage;
        storage.put(kKey, c.stored);
        TutorialStatusServiceImpl service(storage);
        EXPECT_EQ(waitForTask(service.shouldPresentTutorial("home")), c.homeDue);
        EXPECT_EQ(waitForTask(service.shouldPresentTutorial("block_monitoring")), c.blockDue);
        // An empty storedAfter means the stored text must be exactly what was put there.
        EXPECT_EQ(storage.value(kKey).toString(), c.storedAfter.isEmpty() ? c.stored.toString() : c.storedAfter);
    }
}

TEST(TutorialStatusService, ChecksBeforeTheMapIsReadWaitForIt)
{
    GatedStorage storage;
    storage.put(kKey, QStringLiteral(R"({"home":true})"));
    TutorialStatusServiceImpl service(storage);
    std::vector<bool> answers;
    // The lambda has a name because its coroutines use the captures after they resume, so it must
    // outlive them. The returned task is dropped: a QCoro task starts at once and runs on without
    // its handle.
    auto ask = [&](QString key) -> QCoro::Task<void> {
        QCoro::Task<bool> question = service.shouldPresentTutorial(key);
        answers.push_back(co_await question);
    };
    ask("home");
    ask("block_monitoring");
    // 150 ms covers many rounds of the 5 ms poll, so an answer that did not wait for the map would
    // have arrived by now.
    pumpEvents(std::chrono::milliseconds(150));
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(service.isReady());
    storage.released = true;
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    // Answers come in the order asked. home is marked as seen; block_monitoring is missing from
    // the map and so is due.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(TutorialStatusService, AMarkMadeBeforeTheFirstReadIsKept)
{
    // The first read finds nothing yet, and answers late.
    GatedStorage storage;
    // The first read looks before the mark is made but reports afterwards, so its empty result is
    // out of date. Taking it as the whole truth would lose the mark.
    storage.readsAtOnce = true;
    TutorialStatusServiceImpl service(storage);
    bool marked = false;
    // This lambda is a temporary that ends with the statement, so the service and the flag are
    // passed as parameters, which live on in the coroutine, and not captured.
    [](TutorialStatusServiceImpl &s, bool &done) -> QCoro::Task<void> {
        QCoro::Task<void> mark = s.markAsPresented(QStringLiteral("/"));
        co_await mark;
        done = true;
    }(service, marked);
    // Gives the mark time to reach the service while the first read is still held back.
    pumpEvents(std::chrono::milliseconds(50));
    storage.released = true;
    ASSERT_TRUE(waitUntil([&] { return marked; }));
    EXPECT_FALSE(waitForTask(service.shouldPresentTutorial(QStringLiteral("home"))));
    // The defaults are still filled in around the mark: a route nobody has seen stays due.
    EXPECT_TRUE(waitForTask(service.shouldPresentTutorial(QStringLiteral("shutdown"))));
    EXPECT_TRUE(storage.value(kKey).toString().contains(QStringLiteral(R"("home":true)")));
}

TEST(ShowTutorialService, PublishesTheKeysPagesAndKeepsThemForTheFirstListener)
{
    ShowTutorialService show;
    show.call("block_monitoring"); // nobody listens yet
    show.call("edit_tasks");
    // Both earlier calls must reach this first listener, in order.
    Published published(show);
    ASSERT_TRUE(waitUntil([&] { return published.lists.size() == 2; }));
    ASSERT_EQ(published.lists.at(0).size(), 1);
    EXPECT_EQ(published.lists.at(0).at(0).title, QStringLiteral("Monitoramento por Blocos"));
    // A key without pages still publishes an empty list.
    EXPECT_TRUE(published.lists.at(1).isEmpty());

    show.call("home");
    // With a listener attached the list arrives during call(), so no wait is needed.
    ASSERT_EQ(published.lists.size(), 3);
    EXPECT_EQ(published.lists.at(2).size(), 4);
}

TEST(TutorialRouteObserver, AsksOncePerRouteOnPushAndReplaceNotOnPop)
{
    MemoryStorage storage;
    auto status = std::make_shared<TutorialStatusServiceImpl>(storage);
    auto show = std::make_shared<ShowTutorialService>();
    auto navigator = std::make_shared<RecordingNavigator>();
    Published published(*show);
    {
        // The inner scope ends the observer's life, so the last line can check that it took itself
        // off the navigator.
        TutorialRouteObserver observer(status, show, navigator);
        ASSERT_EQ(navigator->observer(), &observer);

        observer.didReplace(page("/"), nullptr);
        ASSERT_TRUE(waitUntil([&] { return published.lists.size() == 1; }));
        EXPECT_EQ(published.lists.at(0).size(), 4);

        // Not yet closed: a second visit asks again.
        observer.didPush(page("/status_history/"), nullptr);
        observer.didReplace(page("/"), nullptr);
        // home and status_history are both still unmarked, so both visits publish, which makes
        // three lists.
        ASSERT_TRUE(waitUntil([&] { return published.lists.size() == 3; }));
        waitForTask(status->markAsPresented("/"));
        waitForTask(status->markAsPresented("/status_history/"));

        observer.didReplace(page("/"), nullptr);
        // shutdown has not been marked, so a list would appear here if going back asked as well.
        observer.didPop(page("/shutdown/"), nullptr);
        observer.didPush(RouteInfo{}, nullptr); // a dialog
        observer.didPush(page("/scheduled_task_list/edit_tasks/4"), nullptr);
        // Of the last four navigations only edit_tasks publishes: home is marked, a pop does not
        // ask, and a dialog has no path. Its list is empty because that key has no pages.
        ASSERT_TRUE(waitUntil([&] { return published.lists.size() == 4; }));
        EXPECT_TRUE(published.lists.at(3).isEmpty());
        // Leaves time for a late extra list, which the wait for a count of four would miss.
        pumpEvents(std::chrono::milliseconds(50));
        EXPECT_EQ(published.lists.size(), 4);
    }
    EXPECT_EQ(navigator->observer(), nullptr);
}
