// The settings pages' states: the automatic-shutdown form with its checks
// failing, the proxy's manual mode with authentication, the server's open
// language list and the remote connection's help dialog. No state saves
// anything that would shut a machine down.
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/overlay_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "proxy/src/ui/components/proxy_components.h"
#include "proxy/src/ui/pages/proxy_page.h"
#include "remote_connection/src/ui/components/create_connection_component.h"
#include "remote_connection/src/ui/pages/remote_connection_page.h"
#include "server/src/ui/pages/server_page.h"
#include "server/src/ui/widgets/overlay_server_widget.h"
#include "shutdown/src/interactor/shutdown_bloc.h"
#include "shutdown/src/ui/components/shutdown_form_field.h"
#include "shutdown/src/ui/pages/shutdown_page.h"

#include <QLineEdit>

namespace {

void typeInto(TextFieldCore *field, const QString &text)
{
    QLineEdit *editor = field->editor();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// A toast stays six seconds: it must not stand over the next pictures.
void dropToast(QWidget *page)
{
    if (auto *toast = qobject_cast<SnackBarCore *>(DialogHost::of(page)->currentToast()))
        toast->dismissNow();
}

void shutdownStates(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<ShutdownPage>(router);
    if (!page || !shots::waitFor([&] { return page->bloc()->stateIs<Shutdown::SuccessShutdownState>(); }))
        return;
    shots::press(page->enableSwitch()->track());
    typeInto(page->computerDelay()->field(), QStringLiteral("20"));
    typeInto(page->upsDelay()->field(), QStringLiteral("11"));
    typeInto(page->warningDelay()->field(), QStringLiteral("900"));
    // Refused by the checks: nothing is stored.
    shots::press(page->saveButton());
    shots::settle(500);
    save(QStringLiteral("checks"));
    dropToast(page);
    // The stored values (none) come back, and with them the plain form.
    page->bloc()->add<Shutdown::LoadSettingsEvent>();
    shots::settle(300);
}

void proxyStates(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<ProxyPage>(router);
    if (!page)
        return;
    shots::press(page->manual()->enableBox());
    shots::press(page->manual()->authenticatedBox());
    shots::settle(600); // the underline's fade
    save(QStringLiteral("manual"));
    // Back to no mode at all.
    shots::press(page->manual()->authenticatedBox());
    shots::press(page->script()->enableBox());
    shots::press(page->manual()->authenticatedBox());
    shots::press(page->manual()->authenticatedBox());
}

void serverStates(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<ServerPage>(router);
    if (!page)
        return;
    shots::press(page->languages()->header());
    if (ServerLanguageList *list = page->languages()->list())
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(1).center());
    shots::settle(200);
    save(QStringLiteral("languages"));
    shots::press(page->languages()->header());
}

void remoteConnectionStates(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<RemoteConnectionPage>(router);
    if (!page)
        return;
    shots::press(page->pairing()->tutorialButton());
    shots::settle(700); // the 300 ms entrance and a moment of the sweep
    save(QStringLiteral("tutorial"));
    shots::closeDialogs(page);
}

} // namespace

QList<RouteShots> settingsPagesShots()
{
    return {
        {QStringLiteral("/shutdown/"), {}, shutdownStates},
        {QStringLiteral("/proxy/"), {}, proxyStates},
        {QStringLiteral("/server/"), {}, serverStates},
        {QStringLiteral("/remote_connection/"), {}, remoteConnectionStates},
    };
}
