/*
 * Shows a PopupCore whose texts follow _closingStatus. The status starts at none; with an action
 * running, the first press of the secondary button moves it to that action's warning and rebuilds
 * the popup, and the next press calls m_onClose. The primary button closes the dialog and
 * minimizes, except under the shutdown warning, where it cancels the action first and then calls
 * m_onClose.
 */
#include "app/root/prevent_close_popup.h"

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/show_snackbar.h"

#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

PreventClosePopup::PreventClosePopup(std::function<void()> onMinimize, std::function<void()> onClose,
                                     std::optional<RunningAction> event, QWidget *parent)
    : QWidget(parent), m_onMinimize(std::move(onMinimize)), m_onClose(std::move(onClose)), m_event(std::move(event))
{
    setObjectName(QStringLiteral("preventClosePopup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void PreventClosePopup::rebuild()
{
    const ApplicationClosingTexts texts = closingTexts(_closingStatus);
    QString message = texts.message;
    // The underscore in the status text marks where the action's description goes.
    if (m_event)
        message.replace(QLatin1Char('_'), m_event->description);
    PopupCore::Props props;
    props.title = texts.title;
    props.subtitle = message;
    props.status = texts.popupStatus;
    props.primaryText = texts.primaryButtonText;
    props.onPrimary = [this] { QCoro::Task<void> t = onPrimaryButtonPressed(); (void)t; };
    props.secondaryText = texts.secondaryButtonText;
    props.onSecondary = [this] { onSecondaryButtonPressed(); };
    props.showClose = true;
    props.enabled = true;
    // rebuild() also runs inside a press callback that the old popup holds, so that popup is only
    // hidden here and deleted later from the event loop.
    if (m_popup) {
        m_popup->hide();
        m_popup->deleteLater();
    }
    m_popup = new PopupCore(std::move(props), this);
    layout()->addWidget(m_popup);
    m_popup->show();
    adjustSize();
    updateGeometry();
}

QSize PreventClosePopup::sizeHint() const
{
    return m_popup ? m_popup->sizeHint() : QWidget::sizeHint();
}

void PreventClosePopup::onSecondaryButtonPressed()
{
    if (_closingStatus == ApplicationClosingStatus::none && m_event) {
        _closingStatus = m_event->warning;
        rebuild();
        return;
    }
    if (m_onClose)
        m_onClose();
}

QCoro::Task<void> PreventClosePopup::onPrimaryButtonPressed()
{
    if (_closingStatus != ApplicationClosingStatus::shutdownInProgress) {
        if (auto *route = DialogRoute::of(this))
            route->close();
        if (m_onMinimize)
            m_onMinimize();
        co_return;
    }
    // A second press while a cancel is under way is ignored.
    if (m_cancelling || !m_event || !m_event->cancel)
        co_return;
    m_cancelling = true;
    QPointer<PreventClosePopup> self(this);
    // The program ends only once the cancel has gone out: quitting earlier
    // would leave the shutdown the user meant to stop on its way.
    auto outcome = std::make_shared<std::optional<bool>>();
    auto *done = new QTimer; // only its signal is used, as a completion flag
    done->setSingleShot(true);
    auto cancel = m_event->cancel;
    // What the coroutine needs comes in as parameters, which are copied into its frame; captures
    // would die with this temporary lambda at the end of the statement.
    [](decltype(cancel) run, std::shared_ptr<std::optional<bool>> result, QPointer<QTimer> signal) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> t = run();
            co_await t;
            *result = true;
        } catch (...) {
            *result = false;
        }
        // The pointer is null once the waiting side has given up and deleted the timer, so a late
        // cancel signals nobody.
        if (signal)
            signal->start(0);
    }(cancel, outcome, QPointer<QTimer>(done));
    // The coroutine starts at once, so a cancel that finishes without suspending has left its
    // outcome here already and needs no wait.
    if (!outcome->has_value()) {
        auto waited = qCoro(done, &QTimer::timeout, kCancelWait);
        co_await waited;
    }
    done->deleteLater();
    if (!self)
        co_return;
    m_cancelling = false;
    // No outcome within kCancelWait counts as a failure, just like an exception; with m_cancelling
    // cleared, the user can press again.
    if (outcome->value_or(false)) {
        if (m_onClose)
            m_onClose();
        co_return;
    }
    showSnackbar(this, SnackBarType::error, QStringLiteral("Não foi possível cancelar o evento em andamento."));
}
