/*
 * Shows the connection dialog by building a new popup for each state to draw, and carries out the
 * states that ask for an action. The constructor subscribes to the state holder and then sends the
 * opening event, and the states come back through one method. A press on an error's main button
 * goes to the holder and returns as a notify state, which closes the dialog, opens the settings or
 * starts a reconnection. The other buttons close the dialog directly. Closing goes through the
 * dialog route, and navigation is queued to run after it.
 */
#include "app/core/ui/oberix_popup/oberix_popup_core.h"

#include "app/core/ui/oberix_popup/oberix_error_kind.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/svg_animation_widget.h"
#include "app/core/ui/widgets/svg_image.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/navigation/navigator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace OberixPopup;

namespace {

const QString kTestPicture = QStringLiteral("assets/icons/Oberix_test.svg");
const QString kErrorPicture = QStringLiteral("assets/icons/Oberix_error.svg");
const QString kOkPicture = QStringLiteral("assets/icons/Oberix_ok.svg");

} // namespace

OberixPopupCore::OberixPopupCore(OberixEventStatus status, std::exception_ptr error, Services services,
                                 QWidget *parent)
    : KitWidget(parent), m_status(status), m_error(std::move(error)), m_services(std::move(services)),
      m_bloc(std::make_shared<OberixPopupBloc>(m_services.mediator))
{
    setObjectName(QStringLiteral("OberixPopupCore"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Subscribed before the opening event is sent, so the state that event brings is not missed.
    blocListen<OberixPopupBloc>(*m_bloc, this, [this](const auto &state) { show(state); });
    show(m_bloc->state());
    m_bloc->add<ShowPopupEvent>(m_status, m_error);
}

// A reconnection may still be waiting when the dialog goes, so the holder is closed here and not
// merely released.
OberixPopupCore::~OberixPopupCore() { m_bloc->close(); }

QSize OberixPopupCore::sizeHint() const
{
    return m_popup ? m_popup->sizeHint() : QSize(0, 0);
}

void OberixPopupCore::show(const std::shared_ptr<const OberixPopupState> &state)
{
    // A notify state is an order and not a picture: the popup on screen stays as it is, since
    // returning here skips the teardown below.
    if (state->notify) {
        act(*state);
        return;
    }
    if (m_popup) {
        m_layout->removeWidget(m_popup);
        // Deletion waits for the event loop, so the old popup is hidden now. Deleting it at once
        // would pull it from under a button callback of its own that is still running.
        m_popup->hide();
        m_popup->deleteLater();
        m_popup = nullptr;
    }
    // Before the opening event is handled there is no popup, and the size hint is 0 by 0.
    if (dynamic_cast<const InitialPopupState *>(state.get())) {
        updateGeometry();
        return;
    }
    QPointer<OberixPopupCore> self(this);
    // The popup keeps this callback, so it checks that the dialog still exists before closing it.
    auto closing = [self] {
        if (self)
            self->closeDialog();
    };
    PopupCore::Props props;
    props.title = state->title;
    props.subtitle = QString();
    props.content = content(*state);
    props.showClose = true;
    props.onClose = closing;
    if (dynamic_cast<const LoadingPopupState *>(state.get())) {
        // Waiting: one "Ok" that cannot be pressed; the close icon still works.
        props.status = PopupStatus::success;
        props.primaryText = QStringLiteral("Ok");
        props.enabled = false;
    } else if (const auto *failed = dynamic_cast<const ErrorPopupState *>(state.get())) {
        props.status = PopupStatus::error;
        props.primaryText = failed->primaryText;
        // The error of the state shown: for the failed reconnection that is
        // its own, so its "Ok" closes instead of reconnecting once more.
        const std::exception_ptr shown = failed->error ? failed->error : m_error;
        // Held weakly, so that a callback left in a popup does not keep the holder alive after the
        // dialog has let it go.
        std::weak_ptr<OberixPopupBloc> bloc = m_bloc;
        props.onPrimary = [bloc, shown] {
            if (auto holder = bloc.lock())
                holder->add<OnButtonPressedEvent>(OberixEventStatus::error, shown);
        };
        // With no second label there is no second action either, as with the failed reconnection.
        props.secondaryText = failed->secondaryText;
        if (failed->secondaryText)
            props.onSecondary = closing;
    } else {
        props.status = PopupStatus::success;
        props.primaryText = state->primaryText;
        props.onPrimary = closing;
    }
    m_popup = new PopupCore(std::move(props), this);
    m_popup->setObjectName(QStringLiteral("oberixPopup"));
    m_layout->addWidget(m_popup);
    // Fonts, colours and picture size depend on the tier and design, so they are applied again now
    // that the popup stands in this widget.
    rebuild();
    updateGeometry();
    // The dialog takes the new state's size.
    if (DialogRoute *route = DialogRoute::of(this))
        QMetaObject::invokeMethod(route, [route] { route->update(); }, Qt::QueuedConnection);
}

QWidget *OberixPopupCore::content(const OberixPopupState &state)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("oberixPopupContent"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *text = new QLabel(state.message, box);
    text->setObjectName(QStringLiteral("oberixPopupMessage"));
    text->setWordWrap(true);
    column->addWidget(text);
    const int side = pictureSize(tier());
    if (dynamic_cast<const LoadingPopupState *>(&state)) {
        column->addSpacing(32);
        auto *picture = new SvgAnimationWidget(kTestPicture, QSize(side, side), box);
        picture->setObjectName(QStringLiteral("oberixPopupPicture"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
    } else if (dynamic_cast<const ErrorPopupState *>(&state)) {
        column->addSpacing(32);
        auto *picture = new SvgImage(kErrorPicture, QSize(side, side), design().danger, box);
        picture->setObjectName(QStringLiteral("oberixPopupPicture"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
    } else {
        column->addSpacing(60);
        // The success picture is at most 160 high: a side of 200 gives 200 by 160, a side of 120
        // gives 120 by 120. The rebuild must use the same limit, or the picture would change size
        // on the next one.
        auto *picture = new SvgImage(kOkPicture, QSize(side, qMin(side, 160)), design().primary, box);
        picture->setObjectName(QStringLiteral("oberixPopupPicture"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    return box;
}

void OberixPopupCore::rebuild()
{
    if (m_popup) {
        const AppDesign &d = design();
        // The popup does not record which state it was built for, so the holder's current state
        // decides the text size and the tint.
        const bool loading = dynamic_cast<const LoadingPopupState *>(m_bloc->state().get()) != nullptr;
        if (auto *text = m_popup->findChild<QLabel *>(QStringLiteral("oberixPopupMessage"))) {
            TextStyle style = tier() == WidthTier::wide ? d.p1() : d.p2();
            QFont f = style.font(font());
            // Loading keeps the size of the tier's style, while error and success texts are fixed
            // at 16 pixels.
            if (!loading)
                f.setPixelSize(16);
            text->setFont(f);
            QPalette pal = text->palette();
            pal.setColor(QPalette::WindowText, style.color);
            text->setPalette(pal);
        }
        const int side = pictureSize(tier());
        // Both kinds of picture carry the same object name, so the type asked for tells them
        // apart. The search stays inside the current popup, which leaves out an old one still
        // waiting for deletion.
        if (auto *picture = m_popup->findChild<SvgAnimationWidget *>(QStringLiteral("oberixPopupPicture")))
            picture->setImageSize(QSize(side, side));
        if (auto *picture = m_popup->findChild<SvgImage *>(QStringLiteral("oberixPopupPicture"))) {
            const bool ok = dynamic_cast<const SuccessPopupState *>(m_bloc->state().get()) != nullptr;
            picture->setImageSize(QSize(side, ok ? qMin(side, 160) : side));
            // Built before the popup stands under the window's design.
            picture->setTint(ok ? d.primary : d.danger);
        }
    }
    KitWidget::rebuild();
}

void OberixPopupCore::act(const OberixPopupState &state)
{
    const auto *failed = dynamic_cast<const ErrorPopupState *>(&state);
    // A notify state that is not an error, such as a confirmed success, has nothing left to do but
    // close.
    if (!failed) {
        closeDialog();
        return;
    }
    switch (oberixErrorKindOf(failed->error)) {
    case OberixErrorKind::trigger:
        openSettings(QStringLiteral("trigger"));
        return;
    case OberixErrorKind::source:
        openSettings(QStringLiteral("source"));
        return;
    case OberixErrorKind::connectionLost:
        // The dialog stays open here: the retry event brings a loading state and then the outcome,
        // drawn in the same dialog.
        m_bloc->add<ShowPopupEvent>(OberixEventStatus::retry, failed->error);
        return;
    // The failed reconnection lands here, so its "Ok" closes the dialog.
    default:
        closeDialog();
        return;
    }
}

void OberixPopupCore::openSettings(const QString &field)
{
    Navigator *navigator = m_services.navigator;
    // Read before the dialog closes, because the code after that uses locals only and must not
    // touch members. Without a navigator, or with the settings already open, closing is all that
    // happens.
    const bool elsewhere = navigator && navigator->currentPath() != kSettingsPath;
    // The dialog goes first; the page is replaced after, so nothing of this
    // dialog runs once its page is gone.
    closeDialog();
    if (!elsewhere)
        return;
    // A navigator that is an object (the router) may go before the call runs.
    QPointer<QObject> guard = dynamic_cast<QObject *>(navigator);
    // A null guard has two meanings: the navigator was never a QObject, or it was one and has been
    // destroyed. This flag, taken now, tells them apart when the queued call runs.
    const bool guarded = !guard.isNull();
    const QVariantMap data{{QStringLiteral("initialStep"), 1}, {QStringLiteral("field"), field}};
    // The call is queued on the application object and not on this widget, since Qt drops calls
    // queued for an object that is destroyed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, guarded, navigator, data] {
            // A navigator that is not a QObject cannot be tracked, so it must outlive the queued
            // call.
            if (!guarded || guard)
                navigator->navigate(kSettingsPath, data);
        },
        Qt::QueuedConnection);
}

void OberixPopupCore::closeDialog()
{
    // Outside a dialog there is no route, and a second close request finds the route already
    // closed; both do nothing.
    if (DialogRoute *route = DialogRoute::of(this); route && !route->isClosed())
        route->close();
}
