// Renders the events and failures log in the real window (root module, app
// widget, frame) over a database of rows of every kind: at 800, 1280 and 1920
// pixels wide in both themes, then with a filter applied (chips) and with
// the filter dialog open.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/table/header_button.h"
#include "app/root/app_window.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"
#include "platform/modular/router.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Seed {
    const char *event;
    const char *alert;
    bool failure;
};

const Seed seeds[] = {
    {"Atualização em tempo real", "Falha na rede elétrica", true},
    {"Atualização em tempo real", "Tensão de entrada (0VAC)", true},
    {"Shutdown", "Shutdown iniciado", false},
    {"Atualização em tempo real", "Rede elétrica reestabelecida", false},
    {"Shutdown", "Shutdown não executado", false},
    {"Teste bateria (10s)", "Evento ok", false},
    {"Teste bateria (15m)", "Evento cancelado", false},
    {"Teste bateria (5m)", "Falha no evento", true},
    {"Teste bateria (autonomia baixa)", "Evento ok", false},
    {"Bipe", "Ativo", false},
    {"Bipe", "Desativo", false},
    {"Desligar PC + UPS", "Evento não executado", true},
    {"Atualização em tempo real", "Temperatura (80C°)", true},
    {"Atualização em tempo real", "Bateria (12%)", true},
};

bool wait(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }

// Keeps what `task` gives in `out` (parameters live in the coroutine frame).
template <typename T>
QCoro::Task<void> keep(QCoro::Task<T> task, std::optional<T> *out)
{
    *out = co_await task;
}

void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // No UPS is offered: the log shows what is stored.
    qputenv("UPS_SERIAL_EXTRA_PORTS", "");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);

    Router router(std::make_unique<AppModule>());
    {
        auto sqlite = router.rootInjector()->get<SQLiteService>();
        std::optional<std::shared_ptr<SqliteDatabase>> opened;
        keep(sqlite->openDatabase(), &opened);
        if (!wait([&] { return opened.has_value(); }))
            return 1;
        const std::shared_ptr<SqliteDatabase> db = *opened;
        QDateTime at(QDate(2026, 2, 10), QTime(7, 30));
        std::vector<std::optional<qint64>> ids(2 * std::size(seeds));
        int next = 0;
        for (int round = 0; round < 2; ++round) {
            for (const Seed &seed : seeds) {
                auto inserting = db->insert(
                    QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, "
                                   "is_failure, created_at) VALUES (?, ?, ?, ?)"),
                    {QString::fromUtf8(seed.event), QString::fromUtf8(seed.alert),
                     seed.failure ? QStringLiteral("true") : QStringLiteral("false"),
                     at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
                keep(std::move(inserting), &ids[next++]);
                at = at.addSecs(7 * 60 + 13);
            }
        }
        if (!wait([&] { return std::all_of(ids.begin(), ids.end(), [](const auto &id) { return id.has_value(); }); }))
            return 1;
    }

    AppWindow window;
    window.setPreventClose(false);
    auto *root = new AppWidget(router, &window);
    router.start(QStringLiteral("/"));
    window.show();
    auto bloc = root->themeBloc();
    if (!wait([&] { return bloc->stateIs<AppThemeLoadedState>(); })) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }
    router.navigate(QStringLiteral("/events_and_failures/"));
    auto page = [&] {
        QWidget *current = router.currentPage();
        return current ? current->findChild<EventsAndFailuresPage *>() : nullptr;
    };
    auto tableShown = [&] { return page() && page()->body()->showsTable(); };
    if (!wait(tableShown)) {
        std::fprintf(stderr, "the log did not load\n");
        return 1;
    }
    // The first visit's tutorial is not what these pictures show.
    auto closeDialogs = [&] {
        DialogHost *host = DialogHost::of(page());
        while (host && host->top()) {
            host->top()->close();
            QTest::qWait(50);
        }
    };
    QTest::qWait(300);
    closeDialogs();

    int failures = 0;
    auto save = [&](const QString &name) {
        QTest::qWait(250);
        if (!window.grab().save(QStringLiteral("%1/%2.png").arg(out, name)))
            ++failures;
    };
    for (bool dark : {true, false}) {
        if (bloc->showsDark() != dark) {
            bloc->add<ToggleAppThemeEvent>();
            wait([&] { return bloc->showsDark() == dark; });
        }
        const char *theme = dark ? "dark" : "light";
        for (const auto &[name, size] : {std::pair{"narrow", QSize(800, 700)}, std::pair{"medium", QSize(1280, 860)},
                                         std::pair{"wide", QSize(1920, 1080)}}) {
            window.resize(size);
            save(QStringLiteral("events_log_%1_%2").arg(QLatin1String(name), QLatin1String(theme)));
        }
        // A filter applied: its chips, at medium width.
        window.resize(1280, 860);
        QTest::qWait(100);
        press(page()->table()->header()->filterButton());
        QTest::qWait(200);
        if (EventsAndFailuresFilter *panel = page()->filterPanel()) {
            panel->eventFilter()->props().onChanged(QStringLiteral("realTime"));
            panel->alertFilter()->props().onChanged(QStringLiteral("Bateria"));
            save(QStringLiteral("events_log_filter_dialog_%1").arg(QLatin1String(theme)));
            panel->core()->filter();
        }
        wait([&] {
            const auto *s = page()->bloc()->stateAs<SuccessEventsAndFailuresState>();
            return s && !s->filters.isEmpty() && page()->body()->showsTable();
        });
        save(QStringLiteral("events_log_filtered_%1").arg(QLatin1String(theme)));
        // Back to the whole log.
        press(page()->table()->header()->filterButton());
        QTest::qWait(200);
        if (EventsAndFailuresFilter *panel = page()->filterPanel()) {
            panel->clear();
            closeDialogs();
        }
        wait([&] {
            const auto *s = page()->bloc()->stateAs<SuccessEventsAndFailuresState>();
            return s && s->filters.isEmpty() && page()->body()->showsTable();
        });
    }
    router.navigate(QStringLiteral("/"));
    QTest::qWait(100);
    return failures == 0 ? 0 : 1;
}
