// Renders the e-mail alert settings in the real window (root module, frame,
// core): entered from the drawer, filled in, the test-mail dialogs, the alert
// step and the switch-off question, at three window widths in both themes.
// The test mail goes to a loopback port: first one that accepts and stays
// silent (the mail "on its way"), then it hangs up (the error dialog). Run
// it with a keyring (scripts/with-keyring.sh), as the record is stored there.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/ui/components/email_server_switch_component.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "email_server/src/ui/widgets/email_chips_widget.h"
#include "email_server/src/ui/widgets/email_server_popup.h"
#include "email_server/src/ui/widgets/email_text_field.h"
#include "platform/modular/router.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

struct Shots {
    QWidget *window;
    Router *router;
    QString out;
    QString suffix;
    void take(const QString &scene, bool keepToast = false) const
    {
        QTest::qWait(450);
        // A toast of an earlier scene would cover this one.
        auto *toast = DialogHost::of(router->currentPage())->currentToast();
        if (toast && !keepToast)
            toast->hide();
        window->grab().save(QStringLiteral("%1/email_server_%2_%3.png").arg(out, scene, suffix));
    }
};

EmailServerPage *pageOf(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->findChild<EmailServerPage *>() : nullptr;
}

void clickCentre(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Opens the drawer and taps "Alertas por E-mail", as a user does.
bool enterFromDrawer(Router &router)
{
    auto *frame = router.currentPage()->findChild<RootPage *>();
    if (!frame)
        frame = qobject_cast<RootPage *>(router.currentPage());
    if (!frame)
        return false;
    frame->openDrawer();
    QTest::qWait(300);
    if (auto *group = frame->drawer()->settingsGroup())
        group->setExpanded(true);
    QTest::qWait(300);
    const auto labels = frame->drawer()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->text() == QStringLiteral("Alertas por E-mail") && label->isVisible()) {
            QWidget *target = label->parentWidget() ? label->parentWidget() : label;
            clickCentre(target);
            if (QTest::qWaitFor([&] { return pageOf(router) != nullptr; }, 3000))
                return true;
        }
    }
    // The drawer's entries may take the tap elsewhere; go the same way it does.
    frame->closeDrawer();
    router.navigate(QStringLiteral("/email_server/"));
    return QTest::qWaitFor([&] { return pageOf(router) != nullptr; }, 3000);
}

void fill(EmailServerStepOneView *view, int port)
{
    const auto set = [](TextFieldCore *field, const QString &text) { field->setText(text); };
    set(view->serverField(), QStringLiteral("127.0.0.1"));
    set(view->portField(), QString::number(port));
    set(view->userField(), QStringLiteral("alertas@minha-empresa.com.br"));
    set(view->passwordField(), QStringLiteral("senha-secreta"));
    for (const QString &address : {QStringLiteral("ana@minha-empresa.com.br"), QStringLiteral("suporte@minha-empresa.com.br"),
                                   QStringLiteral("bruno.lima@minha-empresa.com.br")}) {
        view->recipients()->input()->setText(address);
        view->recipients()->input()->submit();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Every tutorial already seen, so none covers the pages.
    QDir().mkpath(home.filePath(QStringLiteral("data/vantelo")));
    QFile preferences(home.filePath(QStringLiteral("data/vantelo/preferences.json")));
    if (preferences.open(QIODevice::WriteOnly)) {
        QJsonObject seen;
        for (const char *key : {"home", "block_monitoring", "scheduled_task_list", "schedule_tasks", "events_and_failures",
                                "status_history", "autonomy_test", "ups_history_management", "oberix", "email_server",
                                "telegram", "shutdown"})
            seen.insert(QLatin1String(key), true);
        const QJsonObject file{{QStringLiteral("tutorial_routes_key"),
                                QString::fromUtf8(QJsonDocument(seen).toJson(QJsonDocument::Compact))}};
        preferences.write(QJsonDocument(file).toJson());
        preferences.close();
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);

    // Accepts the test mail's connection and says nothing until told to hang up.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held.append(socket);
    });

    std::unique_ptr<Router> router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    router->start(QStringLiteral("/"));
    window.show();
    auto themeBloc = root->themeBloc();
    if (!QTest::qWaitFor([&] { return themeBloc->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }
    auto secure = router->rootInjector()->get<SecureStorage>();
    auto prefs = router->rootInjector()->get<LocalStorage>();
    // Tutorials would cover the page on its first visit.
    const auto closeDialogs = [&] {
        DialogHost *host = DialogHost::of(router->currentPage());
        while (host && host->canPop())
            host->pop();
        QTest::qWait(200);
    };

    for (bool dark : {true, false}) {
        if (themeBloc->showsDark() != dark) {
            themeBloc->add<ToggleAppThemeEvent>();
            QTest::qWaitFor([&] { return themeBloc->showsDark() == dark; }, 10000);
        }
        for (const auto &[width, height] : {std::pair{800, 600}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
            const bool all = width == 1280;
            const Shots shots{&window, router.get(), out, QStringLiteral("%1_%2").arg(width).arg(dark ? "dark" : "light")};
            // A fresh start: nothing stored.
            auto removing = secure->remove(QString(StorageKeys::emailServer));
            auto unsetting = prefs->set(QString(StorageKeys::emailAlertsEnabled), QVariant());
            auto noKeys = prefs->remove(QString(StorageKeys::emailSelectedAlerts));
            auto noFlags = prefs->remove(QString(StorageKeys::emailSelectedAlertMessages));
            auto noFields = prefs->remove(QString(StorageKeys::emailSelectedFields));
            router->navigate(QStringLiteral("/"));
            QTest::qWait(200);
            window.resize(width, height);
            QTest::qWait(300);
            closeDialogs();
            if (!enterFromDrawer(*router)) {
                std::fprintf(stderr, "the e-mail page did not open\n");
                return 1;
            }
            closeDialogs();
            EmailServerPage *page = pageOf(*router);
            shots.take(QStringLiteral("step0_off"));

            page->bloc()->add<EnableEvent>();
            QTest::qWait(200);
            fill(page->stepOne(), silent.serverPort());
            shots.take(QStringLiteral("step0_filled"));

            if (all) {
                clickCentre(page->stepOne()->testButton());
                shots.take(QStringLiteral("test_dialog"));
                if (auto *popup = DialogHost::of(page)->top()) {
                    if (auto *confirm = popup->findChild<EmailServerPopup *>())
                        clickCentre(confirm->primaryButton());
                }
                QTest::qWaitFor([&] { return !held.isEmpty(); }, 5000);
                shots.take(QStringLiteral("testing_dialog"));
                for (QTcpSocket *socket : held)
                    socket->abort();
                held.clear();
                QTest::qWaitFor([&] { return page->bloc()->stateIs<TestingEmailServerErrorState>(); }, 20000);
                shots.take(QStringLiteral("test_error_dialog"));
                closeDialogs();
                auto *success = new EmailServerPopup({}, EmailServerTestStatus::success,
                                                     QStringLiteral("E-mail teste enviado com sucesso!"), QString());
                showDialog(page, success);
                shots.take(QStringLiteral("test_success_dialog"));
                closeDialogs();
            }

            clickCentre(page->stepOne()->saveButton());
            QTest::qWaitFor([&] { return page->stepTwo() && page->stepTwo()->loaded(); }, 10000);
            QTest::qWait(1400); // the cards slide in
            shots.take(QStringLiteral("step1"));
            if (all) {
                page->bloc()->add<ToggleAlertEvent>(0, true);
                page->bloc()->add<ToggleAlertEvent>(7, true);
                page->bloc()->add<ToggleSubAlertEvent>(true, 0, 1);
                QTest::qWait(200);
                if (AlertCardCore *card = page->stepTwo()->chooser()->card(true, 0))
                    card->toggleExpanded();
                shots.take(QStringLiteral("step1_selected"));
                clickCentre(page->stepTwo()->saveButton());
                shots.take(QStringLiteral("step1_saved"), true);
                page->bloc()->add<PreventiveDisableEvent>(1);
                shots.take(QStringLiteral("disable_dialog"));
                closeDialogs();
            }
        }
    }
    router->navigate(QStringLiteral("/"));
    QTest::qWait(200);
    window.setPreventClose(false);
    return 0;
}
