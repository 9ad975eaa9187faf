// The e-mail alert settings: filled in, the test-mail dialogs (sent to a
// loopback port that accepts and stays silent, the mail "on its way", then
// hangs up, the error), the alert step and the switch-off question. The
// dialogs and the chosen alerts only at 1280. The record goes to the
// keyring: run the tool with one (scripts/with-keyring.sh).
#include "alert_card_shots.h"
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "email_server/src/ui/widgets/email_chips_widget.h"
#include "email_server/src/ui/widgets/email_server_popup.h"
#include "email_server/src/ui/widgets/email_text_field.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

const QString path = QStringLiteral("/email_server/");

void clickCentre(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void fill(EmailServerStepOneView *view, int port)
{
    view->serverField()->setText(QStringLiteral("127.0.0.1"));
    view->portField()->setText(QString::number(port));
    view->userField()->setText(QStringLiteral("alertas@minha-empresa.com.br"));
    view->passwordField()->setText(QStringLiteral("senha-secreta"));
    for (const QString &address : {QStringLiteral("f0x11c@minha-empresa.com.br"),
                                   QStringLiteral("suporte@minha-empresa.com.br"),
                                   QStringLiteral("bruno.lima@minha-empresa.com.br")}) {
        view->recipients()->input()->setText(address);
        view->recipients()->input()->submit();
    }
}

// Nothing stored: the page as at a fresh start.
void forget(Router &router)
{
    auto secure = router.rootInjector()->get<SecureStorage>();
    auto prefs = router.rootInjector()->get<LocalStorage>();
    auto removing = secure->remove(QString(StorageKeys::emailServer));
    auto unsetting = prefs->set(QString(StorageKeys::emailAlertsEnabled), QVariant());
    auto noKeys = prefs->remove(QString(StorageKeys::emailSelectedAlerts));
    auto noFlags = prefs->remove(QString(StorageKeys::emailSelectedAlertMessages));
    auto noFields = prefs->remove(QString(StorageKeys::emailSelectedFields));
    shots::settle(300); // the keyring answers in the background

}

bool seed(Router &router)
{
    forget(router);
    return true;
}

void take(Router &router, const std::function<void(const QString &)> &save, const QString &state,
          bool keepToast = false)
{
    shots::settle(450);
    // A toast of an earlier state would cover this one.
    if (QWidget *current = router.currentPage()) {
        if (auto *toast = DialogHost::of(current)->currentToast(); toast && !keepToast)
            toast->hide();
    }
    save(state);
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<EmailServerPage>(router);
    if (!page)
        return;
    const bool all = page->window()->width() == 1280;
    // Accepts the test mail's connection and says nothing until told to hang up.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held.append(socket);
    });

    page->bloc()->add<EnableEvent>();
    shots::settle(200);
    fill(page->stepOne(), silent.serverPort());
    take(router, save, QStringLiteral("step0_filled"));
    if (page->window()->width() == 800) {
        // The box shows two rows: the third recipient scrolled to.
        QScrollBar *bar = page->stepOne()->recipients()->chipsView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        take(router, save, QStringLiteral("step0_recipients_scrolled"));
        bar->setValue(0);
    }

    if (all) {
        clickCentre(page->stepOne()->testButton());
        take(router, save, QStringLiteral("test_dialog"));
        if (DialogRoute *popup = DialogHost::of(page)->top()) {
            if (auto *confirm = popup->findChild<EmailServerPopup *>())
                clickCentre(confirm->primaryButton());
        }
        shots::waitFor([&] { return !held.isEmpty(); }, 5000);
        take(router, save, QStringLiteral("testing_dialog"));
        for (QTcpSocket *socket : held)
            socket->abort();
        held.clear();
        shots::waitFor([&] { return page->bloc()->stateIs<TestingEmailServerErrorState>(); }, 20000);
        take(router, save, QStringLiteral("test_error_dialog"));
        shots::closeDialogs(page);
        showDialog(page, new EmailServerPopup({}, EmailServerTestStatus::success,
                                              QStringLiteral("E-mail teste enviado com sucesso!"), QString()));
        take(router, save, QStringLiteral("test_success_dialog"));
        shots::closeDialogs(page);
    }

    clickCentre(page->stepOne()->saveButton());
    shots::waitFor([&] { return page->stepTwo() && page->stepTwo()->loaded(); });
    shots::settle(1400); // the cards slide in
    take(router, save, QStringLiteral("step1"));
    // Chosen at every width: the longest title ("Teste de bateria até
    // autonomia baixa") stands in sight in the chosen column.
    page->bloc()->add<ToggleAlertEvent>(0, true);
    page->bloc()->add<ToggleAlertEvent>(5, true);
    page->bloc()->add<ToggleAlertEvent>(7, true);
    page->bloc()->add<ToggleSubAlertEvent>(true, 0, 1);
    shots::settle(1200); // the chosen cards slide into their column
    take(router, save, QStringLiteral("step1_selected"));
    // "Rede elétrica" opened: every sub-alert down to "Sobrecarga".
    shots::openChosenCard(page->stepTwo()->chooser(), 0);
    take(router, save, QStringLiteral("step1_grid_open"));
    if (all) {
        clickCentre(page->stepTwo()->saveButton());
        take(router, save, QStringLiteral("step1_saved"), true);
        page->bloc()->add<PreventiveDisableEvent>(1);
        take(router, save, QStringLiteral("disable_dialog"));
        shots::closeDialogs(page);
    }

    // Back to the page as it was found: nothing stored, entered afresh.
    forget(router);
    router.navigate(QStringLiteral("/"));
    shots::settle(300);
    router.navigate(path);
    shots::waitFor([&] { return shots::pageOf<EmailServerPage>(router) != nullptr; });
    shots::settle(600);
    if (QWidget *current = router.currentPage()) {
        if (auto *toast = DialogHost::of(current)->currentToast())
            toast->hide();
    }
}

} // namespace

RouteShots emailServerShots() { return {path, seed, states}; }
