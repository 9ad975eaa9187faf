/*
 * Keeps one toast per DialogHost by dismissing the old one before registering the new, and returns
 * null when there is no host.
 */
#include "app/core/ui/popups/show_snackbar.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/snack_bar_core.h"

#include <QPointer>

SnackBarCore *showSnackbar(const QWidget *context, SnackBarType type, const QString &message,
    std::function<void()> action)
{
    DialogHost *host = DialogHost::of(context);
    if (!host)
        return nullptr;
    if (SnackBarCore *old = host->currentToast())
        old->dismissNow();
    auto *toast = new SnackBarCore({.message = message, .onClose = {}, .action = std::move(action), .type = type},
        host->root());
    QPointer<SnackBarCore> guard(toast);
    QPointer<DialogHost> hostGuard(host);
    // Toast and host are held weakly, as either may be gone when the exit ends. The slot is
    // cleared just when it still holds this toast.
    toast->setOnClose([guard, hostGuard] {
        if (hostGuard && hostGuard->currentToast() == guard)
            hostGuard->setCurrentToast(nullptr);
        if (guard)
            guard->deleteLater();
    });
    host->setCurrentToast(toast);
    return toast;
}
