/*
 * Wraps a warning popup whose two buttons both go through finish, which runs the matching callback
 * and then closes the dialog route that holds this widget. The callbacks are captured by the
 * button handlers and not kept as members.
 */
#include "ups_history_management/src/ui/widgets/clear_data_dialog_widget.h"

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"

#include <QPointer>
#include <QVBoxLayout>

ClearDataDialogWidget::ClearDataDialogWidget(std::function<void()> onClean, std::function<void()> onCancel,
                                             QWidget *parent)
    : KitWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popup = new PopupCore({.title = kTitle,
                             .subtitle = kText,
                             .status = PopupStatus::warning,
                             .secondaryText = QStringLiteral("Cancelar"),
                             .onSecondary = [this, onCancel] { finish(onCancel); },
                             .primaryText = QStringLiteral("Limpar"),
                             .onPrimary = [this, onClean] { finish(onClean); }},
                            this);
    layout->addWidget(m_popup);
}

void ClearDataDialogWidget::finish(const std::function<void()> &action)
{
    // The action may delete this widget, so the guarded pointer is tested before the route is
    // looked up. An empty action still closes the dialog.
    QPointer<ClearDataDialogWidget> self(this);
    if (action)
        action();
    if (self) {
        if (DialogRoute *route = DialogRoute::of(self))
            route->close();
    }
}
