#pragma once

// The real window on "/events_and_failures/": the root module with the core
// over a database file in a temporary data folder, the app widget and the
// frame, and a save-file dialog that answers with a chosen path.

#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/export_data/save_file_dialog.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/root/app_window.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"
#include "platform/di/binder.h"
#include "platform/modular/router.h"
#include "support/wait_for_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class AnsweringSaveFileDialog : public SaveFileDialog
{
public:
    QString path;
    int asked = 0;
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override
    {
        ++asked;
        const std::optional<QString> chosen = path;
        co_return chosen;
    }
};

struct EventsLogDataHome
{
    EventsLogDataHome() : saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    }
    ~EventsLogDataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

class EventsLogRoute
{
public:
    static inline const QString path = QStringLiteral("/events_and_failures/");

    explicit EventsLogRoute(int width = 1280, int height = 900)
        : dialog(std::make_shared<AnsweringSaveFileDialog>()),
          router(std::make_unique<AppModule>(), nullptr,
                 [d = dialog](Binder &host) { host.instance<SaveFileDialog>(d); })
    {
        dialog->path = QDir(home.dir.path()).filePath(QStringLiteral("eventos.csv"));
        window.setPreventClose(false);
        root = new AppWidget(router, &window);
        window.resize(width, height);
    }

    ~EventsLogRoute() { window.hide(); }

    std::shared_ptr<SqliteDatabase> database()
    {
        return waitForTask(router.rootInjector()->get<SQLiteService>()->openDatabase());
    }
    QList<SqlRow> query(const QString &sql, const QVariantList &args = {})
    {
        auto db = database();
        return waitForTask(db->query(sql, args));
    }

    // Starts on "/" and waits for the theme, then enters the log.
    bool start()
    {
        if (!router.start())
            return false;
        window.show();
        auto theme = root->themeBloc();
        if (!QTest::qWaitFor([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000))
            return false;
        // The themed pages stand in the window before the log is entered.
        if (!QTest::qWaitFor(
                [&] {
                    QWidget *home = router.currentPage();
                    return home && home->isVisible() && home->window() == &window;
                },
                10000))
            return false;
        return enter();
    }

    bool enter()
    {
        if (!router.navigate(path))
            return false;
        QCoreApplication::processEvents();
        return page() != nullptr;
    }

    EventsAndFailuresPage *page() const
    {
        QWidget *current = router.currentPage();
        return current ? current->findChild<EventsAndFailuresPage *>() : nullptr;
    }

    // Waits until the page shows a table that is not loading.
    bool waitForTable(int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                auto *p = page();
                return p && p->bloc()->template stateIs<SuccessEventsAndFailuresState>() && p->body()->showsTable();
            },
            timeoutMs);
    }

    const SuccessEventsAndFailuresState *shown() const
    {
        auto *p = page();
        return p ? p->bloc()->template stateAs<SuccessEventsAndFailuresState>() : nullptr;
    }

    DialogHost *dialogs() const { return DialogHost::of(page()); }

    EventsLogDataHome home;
    std::shared_ptr<AnsweringSaveFileDialog> dialog;
    Router router;
    AppWindow window;
    AppWidget *root = nullptr;
};
