#pragma once

// The real window on one list screen's route: the root module with the core
// over a database file in a temporary data folder (its settings there too),
// the app widget and the frame, and a save-file dialog that answers with a
// chosen path. The tutorials of "/" and of the route count as presented, so
// none covers the page. `Page` is the screen's page, `Success` its success
// state.

#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/save_file_dialog.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/root/app_window.h"
#include "app/utils/file_opener.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/router.h"
#include "support/settled_layout.h"
#include "support/wait_for_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace listroute {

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

// Opens nothing: it notes the file and answers as told (false: no program
// on this machine could open it).
class ScriptedFileOpener : public FileOpener
{
public:
    bool opens = true;
    QStringList opened;
    bool open(const QString &file) override
    {
        opened << file;
        return opens;
    }
};

struct DataHome {
    DataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~DataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

} // namespace listroute

template <typename Page, typename Success>
class ListScreenRoute
{
public:
    explicit ListScreenRoute(QString path, QString exportName = QStringLiteral("lista.csv"), int width = 1280,
                             int height = 900)
        : path(std::move(path)), dialog(std::make_shared<listroute::AnsweringSaveFileDialog>()),
          opener(std::make_shared<listroute::ScriptedFileOpener>()),
          router(std::make_unique<AppModule>(), nullptr,
                 [d = dialog, o = opener](Binder &host) {
                     host.instance<SaveFileDialog>(d);
                     host.instance<FileOpener>(o);
                 })
    {
        dialog->path = QDir(home.dir.path()).filePath(exportName);
        window.setPreventClose(false);
        root = new AppWidget(router, &window);
        window.resize(width, height);
    }

    ~ListScreenRoute() { window.hide(); }

    std::shared_ptr<SqliteDatabase> database()
    {
        return waitForTask(router.rootInjector()->get<SQLiteService>()->openDatabase());
    }
    QList<SqlRow> query(const QString &sql, const QVariantList &args = {})
    {
        auto db = database();
        return waitForTask(db->query(sql, args));
    }

    // Starts on "/" and waits for the theme, then enters the route.
    bool start()
    {
        auto tutorials = router.rootInjector()->get<TutorialStatusService>();
        waitForTask(tutorials->markAsPresented(QStringLiteral("/")));
        waitForTask(tutorials->markAsPresented(path));
        if (!router.start())
            return false;
        window.show();
        auto theme = root->themeBloc();
        if (!QTest::qWaitFor([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000))
            return false;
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

    Page *page() const
    {
        QWidget *current = router.currentPage();
        return current ? current->findChild<Page *>() : nullptr;
    }

    // Waits until the page shows a table that is not loading, laid out as
    // it is drawn.
    bool waitForTable(int timeoutMs = 10000)
    {
        return layOut(QTest::qWaitFor(
            [&] {
                auto *p = page();
                return p && p->bloc()->template stateIs<Success>() && p->body()->showsTable();
            },
            timeoutMs));
    }

    // The success state shown; the one the state holder keeps while a
    // dialog or error state stands over it is not it.
    const Success *shown() const
    {
        auto *p = page();
        return p ? p->bloc()->template stateAs<Success>() : nullptr;
    }

    // Waits until the table shows a success state that passes `done`, laid
    // out as it is drawn.
    bool waitFor(const std::function<bool(const Success &)> &done, int timeoutMs = 10000)
    {
        return layOut(QTest::qWaitFor(
            [&] {
                const Success *state = shown();
                return state && page()->body()->showsTable() && done(*state);
            },
            timeoutMs));
    }

    // Waits until no export runs any more.
    bool waitForExportEnd()
    {
        auto exportData = router.rootInjector()->get<ExportDataService>();
        return QTest::qWaitFor([&] { return !exportData->currentTable().has_value(); }, 10000);
    }

    DialogHost *dialogs() const { return DialogHost::of(page()); }

private:
    // Runs the layouts still pending (the trail the frame adds above a page
    // it shows moves the page down), as the window does before it draws: a
    // pointer aims at what is drawn. Passes `shown` on.
    static bool layOut(bool shown)
    {
        settleLayouts();
        return shown;
    }

public:

    QString path;
    listroute::DataHome home;
    std::shared_ptr<listroute::AnsweringSaveFileDialog> dialog;
    std::shared_ptr<listroute::ScriptedFileOpener> opener;
    Router router;
    AppWindow window;
    AppWidget *root = nullptr;
};
