#pragma once

// Small waits and database steps shared by the screens' states.

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "platform/di/injector.h"
#include "platform/modular/router.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QThread>

#include <memory>
#include <optional>

namespace shots {

inline bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline void settle(int ms) { waitFor([] { return false; }, ms); }

template <typename T>
QCoro::Task<void> keepResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out, std::shared_ptr<bool> failed)
{
    try {
        *out = co_await task;
    } catch (...) {
        *failed = true;
    }
}

// The task's result, or nothing when it failed or took too long.
template <typename T>
std::optional<T> awaitTask(QCoro::Task<T> task, int ms = 60000)
{
    auto out = std::make_shared<std::optional<T>>();
    auto failed = std::make_shared<bool>(false);
    QCoro::Task<void> keeping = keepResult(std::move(task), out, failed);
    waitFor([&] { return out->has_value() || *failed; }, ms);
    return *out;
}

// Runs `work(executor)` in one transaction on the program's database.
template <typename F>
bool inTransaction(Router &router, F work)
{
    auto sqlite = router.rootInjector()->get<SQLiteService>();
    const std::optional<std::shared_ptr<SqliteDatabase>> db = awaitTask(sqlite->openDatabase());
    if (!db)
        return false;
    auto writing = (*db)->transaction([work](SqlExecutor &executor) {
        work(executor);
        return true;
    });
    return awaitTask(std::move(writing)).value_or(false);
}

template <typename Page>
Page *pageOf(Router &router)
{
    QWidget *current = router.currentPage();
    return current ? current->findChild<Page *>() : nullptr;
}

// Closes every dialog over `page`.
inline void closeDialogs(QWidget *page)
{
    DialogHost *host = page ? DialogHost::of(page) : nullptr;
    while (host && host->top() && !host->top()->isClosed()) {
        host->top()->close();
        settle(80);
    }
}

inline void press(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton);
    settle(150);
}

// A click where the pointer would be: at `point` of `window`, to whatever
// stands there (an open menu's layer, say).
inline void pressAt(QWidget *window, QPoint point)
{
    if (window && window->windowHandle())
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    settle(150);
}

} // namespace shots
