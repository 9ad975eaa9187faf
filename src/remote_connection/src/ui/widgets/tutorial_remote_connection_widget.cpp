/*
 * Builds the help dialog around the scan animation and defines the entrance that dialogs can
 * share. show() puts the animation in a centred row, hands that to a popup as its content and
 * opens the popup with slideFromAbove().
 */
#include "remote_connection/src/ui/widgets/tutorial_remote_connection_widget.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "remote_connection/src/ui/widgets/qr_scan_animation.h"

#include <QEasingCurve>
#include <QHBoxLayout>

DialogOptions slideFromAbove()
{
    DialogOptions options;
    options.barrierDismissible = false;
    options.transitionMs = 300;
    options.transition = [](qreal t, QSizeF size, qreal *opacity) {
        *opacity = 1;
        const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        // The offset runs from one full height above the place to 0, without fading. At t = 0.5
        // the eased value is 0.875, so a size 600 high is still 75 too high.
        return QPointF(0, -(1 - eased) * size.height());
    };
    return options;
}

DialogRoute *TutorialRemoteConnectionWidget::show(const QWidget *context)
{
    // Created without a parent and passed to the popup as its content below.
    auto *picture = new QWidget;
    auto *row = new QHBoxLayout(picture);
    row->setContentsMargins(0, 8, 0, 8);
    row->addStretch(1);
    row->addWidget(new QrScanAnimation(picture));
    row->addStretch(1);
    auto *popup = new PopupCore({.title = kTitle,
                                 .subtitle = kText,
                                 .status = PopupStatus::success,
                                 .content = picture,
                                 .primaryText = QStringLiteral("Ok"),
                                 .showClose = true});
    popup->setObjectName(QStringLiteral("TutorialRemoteConnectionWidget"));
    return showDialog(context, popup, slideFromAbove());
}
