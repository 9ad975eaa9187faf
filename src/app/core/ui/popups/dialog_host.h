#pragma once

#include "app/core/ui/popups/dialog_route.h"
#include "platform/navigation/navigator.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

class SnackBarCore;

// The dialogs and the toast of one window. Dialogs are overlays inside the
// window (no nested event loops); the topmost one is what a pop closes.
class DialogHost : public QObject, public PopHandler {
    Q_OBJECT
public:
    // The host of the window that holds `context`, created on first use.
    static DialogHost *of(const QWidget *context);

    DialogRoute *show(QWidget *content, DialogOptions options = {});
    bool canPop() const override;
    // Closes the topmost dialog with no result.
    void pop() override;
    // Closes the topmost dialog with `result`; false when there was none.
    bool popWith(const QVariant &result);
    QList<DialogRoute *> routes() const;
    DialogRoute *top() const;
    QWidget *root() const { return m_root; }

    // The one toast slot of the window.
    SnackBarCore *currentToast() const;
    void setCurrentToast(SnackBarCore *toast);

private:
    explicit DialogHost(QWidget *root);

    QWidget *m_root;
    QList<QPointer<DialogRoute>> m_routes;
    QPointer<QObject> m_toast;
};

// Opens `content` as a modal dialog over the window of `context`.
DialogRoute *showDialog(const QWidget *context, QWidget *content, DialogOptions options = {});
// The result the dialog ends with (invalid for none).
QCoro::Task<QVariant> dialogResult(DialogRoute *route);
