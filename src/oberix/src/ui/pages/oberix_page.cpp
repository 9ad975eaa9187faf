/*
 * Shows the settings card with its stepper, switch and one step view, and turns each state from
 * the holder into a view change, a snackbar or a dialog. User actions go back as events, so the
 * page shows what the holder reports and not what was clicked. At most one dialog opened by the
 * page is tracked in m_dialog, and opening another closes it first. The card's width follows the
 * window through an event filter.
 */
#include "oberix/src/ui/pages/oberix_page.h"

#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/widgets/retire_view.h"
#include "app/core/ui/widgets/settings_card.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/interactor/oberix_controller.h"
#include "oberix/src/ui/components/stepper_component.h"
#include "oberix/src/ui/views/oberix_step_one_view.h"
#include "oberix/src/ui/views/oberix_step_two_view.h"
#include "oberix/src/ui/widgets/tutorial_oberix_widget.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Oberix;

namespace {

OberixPopupCore::Services popupServicesOf(const RouteContext &context)
{
    OberixPopupCore::Services services;
    services.navigator = context.injector->tryGet<Navigator>().get();
    // The lookup is put off until the popup needs the mediator, and the weak pointer keeps the
    // popup from holding the injector alive. Once the injector is gone, the function returns null.
    std::weak_ptr<Injector> injector = context.injector;
    services.mediator = [injector]() -> std::shared_ptr<OberixMediator> {
        auto live = injector.lock();
        return live ? live->tryGet<OberixMediator>() : nullptr;
    };
    return services;
}

} // namespace

OberixPage::OberixPage(const RouteContext &context, QWidget *parent)
    : OberixPage(context.get<OberixBloc>(), context.get<OberixController>().get(), popupServicesOf(context),
                 context.route.data, parent)
{
}

OberixPage::OberixPage(std::shared_ptr<OberixBloc> bloc, OberixController *controller,
                       OberixPopupCore::Services popup, QVariantMap routeData, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_controller(controller), m_popupServices(std::move(popup))
{
    setObjectName(QStringLiteral("OberixPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(12, this);
    m_card->setObjectName(QStringLiteral("oberixCard"));
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setSpacing(24);
    m_stepper = new StepperComponent(m_bloc, m_card);
    m_switch = new SwitchCore({.label = kSwitchLabel}, m_card);
    m_switch->setObjectName(QStringLiteral("oberixSwitch"));
    m_cardLayout->addWidget(m_stepper);
    m_cardLayout->addWidget(m_switch);

    // Listening starts before the load event is added below, so its result cannot be missed. The
    // current state is then applied by hand, which fills the card while the load is still running.
    blocListen<OberixBloc>(*m_bloc, this, [this](const auto &state) { react(state); });
    applySwitch();
    showStep(m_bloc->state()->step);
    rebuild();

    // The route's step and field: both, or neither.
    std::optional<int> initialStep;
    // A step that is not a number stays unset, and the pair then has no effect. With step 1 and a
    // field, the loaded state opens the second step and the new view receives the field.
    std::optional<QString> field;
    if (routeData.contains(QStringLiteral("initialStep"))) {
        bool ok = false;
        const int step = routeData.value(QStringLiteral("initialStep")).toInt(&ok);
        if (ok)
            initialStep = step;
    }
    if (routeData.contains(QStringLiteral("field")))
        field = routeData.value(QStringLiteral("field")).toString();
    if (initialStep && field)
        m_focusField = *field;
    m_bloc->add<LoadOberixSettingsEvent>(initialStep, field);
}

// closeDialog() clears m_dialog before closing, so taking the page down does not count as the user
// cancelling a test.
OberixPage::~OberixPage() { closeDialog(); }

void OberixPage::react(const std::shared_ptr<const OberixState> &state)
{
    // The switch and step are brought up to date before any dialog opens, so the page behind it
    // already matches the new state.
    applySwitch();
    showStep(state->step);
    const OberixState *s = state.get();
    if (const auto *error = dynamic_cast<const ErrorOberixState *>(s)) {
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (dynamic_cast<const TestingOberixConnectionState *>(s)) {
        openPopup(OberixEventStatus::testing, nullptr);
    } else if (dynamic_cast<const OberixConnectionSuccess *>(s)) {
        openPopup(OberixEventStatus::success, nullptr);
    } else if (const auto *failed = dynamic_cast<const OberixConnectionError *>(s)) {
        openPopup(OberixEventStatus::error, failed->error);
    } else if (dynamic_cast<const PreventiveDisableAlertState *>(s)) {
        openDisableQuestion();
    }
}

void OberixPage::applySwitch()
{
    // The value comes from the holder's state, so the switch returns to "on" while the disable
    // question is open, and to the stored value after a failed save. The callback holds the holder
    // weakly so as not to prolong its life.
    std::weak_ptr<OberixBloc> weak = m_bloc;
    m_switch->setProps({.value = m_bloc->state()->model.isEnabled,
                        .onChanged =
                            [weak](bool value) {
                                if (auto holder = weak.lock())
                                    holder->add<ToggleOberixEnabledEvent>(value);
                            },
                        .label = kSwitchLabel});
}

void OberixPage::showStep(int step)
{
    step = step == 1 ? 1 : 0;
    // States with the same step arrive often, for example around a test. Returning here keeps the
    // existing view instead of building a new one each time.
    if (step == m_step)
        return;
    m_step = step;
    retireView(m_stepOne, m_cardLayout, m_bloc.get());
    retireView(m_stepTwo, m_cardLayout, m_bloc.get());
    m_stepOne = nullptr;
    m_stepTwo = nullptr;
    // The views keep this callback, so it checks that the page still exists before it opens the
    // tutorial.
    QPointer<OberixPage> self(this);
    auto tutorial = [self](int page) {
        if (self)
            self->openTutorial(page);
    };
    if (step == 0) {
        m_stepOne = new OberixStepOneView(m_bloc, tutorial, m_card);
        m_cardLayout->addWidget(m_stepOne, 1);
    } else {
        m_stepTwo = new OberixStepTwoView(m_bloc, tutorial, m_focusField, m_card);
        // The field from the route is used once; coming back to the second step later does not ask
        // for it again.
        m_focusField.clear();
        m_cardLayout->addWidget(m_stepTwo, 1);
    }
    sizeCard();
}

DialogRoute *OberixPage::open(QWidget *content, bool barrierDismissible)
{
    // Closing the previous dialog first is what lets a test result take the place of the waiting
    // popup.
    closeDialog();
    DialogOptions options;
    options.barrierDismissible = barrierDismissible;
    m_dialog = showDialog(this, content, options);
    return m_dialog;
}

void OberixPage::closeDialog()
{
    if (m_dialog && !m_dialog->isClosed()) {
        // The order matters: with m_dialog already cleared, a finished handler that runs during
        // close() sees that its dialog is no longer the current one and does not cancel the test.
        QPointer<DialogRoute> route = m_dialog;
        m_dialog = nullptr;
        route->close();
    }
    m_dialog = nullptr;
}

void OberixPage::openPopup(OberixEventStatus status, std::exception_ptr error)
{
    DialogRoute *route = open(new OberixPopupCore(status, std::move(error), m_popupServices), true);
    // Only the waiting popup needs a reaction to being closed; the result popups leave the
    // holder's state alone.
    if (!route || status != OberixEventStatus::testing)
        return;
    // The user closed the waiting dialog (the page replacing it clears
    // m_dialog first): the test stops.
    QPointer<OberixPage> self(this);
    QPointer<DialogRoute> guard = route;
    // When the user closes the popup, m_dialog still points at it and the test is cancelled. When
    // a result popup replaces it, m_dialog has already been cleared and the handler returns early.
    connect(route, &DialogRoute::finished, this, [self, guard] {
        if (!self || self->m_dialog != guard)
            return;
        self->m_dialog = nullptr;
        self->m_bloc->add<CancelTestConnectionEvent>();
    });
}

void OberixPage::openDisableQuestion()
{
    std::weak_ptr<OberixBloc> weak = m_bloc;
    QPointer<OberixPage> self(this);
    const int step = m_bloc->state()->step;
    // Closing the popup is not enough: the page change makes the holder emit a success state and
    // so leave the alert state. The next attempt to switch off then asks again instead of saving
    // straight away. The step comes from the alert state, which is 0.
    auto cancel = [weak, self, step] {
        if (self)
            self->closeDialog();
        if (auto holder = weak.lock())
            holder->add<ChangePageEvent>(step);
    };
    auto *popup = new PopupCore({.title = kDisableTitle,
                                 .subtitle = kDisableText,
                                 .status = PopupStatus::warning,
                                 .content = nullptr,
                                 .secondaryText = QStringLiteral("Cancelar"),
                                 .onSecondary = cancel,
                                 .primaryText = QStringLiteral("Desabilitar"),
                                 .onPrimary =
                                     [weak, self] {
                                         if (self)
                                             self->closeDialog();
                                         // This event arrives while the alert state is still
                                         // current, so the holder takes it as confirmed and saves.
                                         if (auto holder = weak.lock())
                                             holder->add<ToggleOberixEnabledEvent>(false);
                                     },
                                 .showClose = true,
                                 .onClose = cancel,
                                 .enabled = true});
    popup->setObjectName(QStringLiteral("disableQuestion"));
    open(popup, true);
}

void OberixPage::openTutorial(int page)
{
    if (!m_controller)
        return;
    // The page is set before the widget is built, so the dialog does not start from the position
    // of an earlier opening.
    m_controller->openAt(page);
    auto *content = new TutorialOberixWidget(m_controller);
    open(content, false);
}

void OberixPage::sizeCard()
{
    // Margins come before the width, because the layout's minimum size used below includes them.
    const WidthTier t = tier();
    const int margin = t == WidthTier::wide ? 32 : 24;
    m_cardLayout->setContentsMargins(margin, margin, margin, margin);
    const QWidget *top = window();
    // Room is left for the space around the card: a window 400 wide allows 400 - 64 - 32 = 304. If
    // the page is itself the window, only the tier's limit applies.
    const int available = top && top != this ? top->width() - 2 * 32 - 32 : cardMaxWidth(t);
    // The content's minimum wins over both limits, so in a very narrow window the card stays wider
    // than the available space instead of squeezing its fields.
    const int wanted = qMax(qMin(cardMaxWidth(t), available), m_cardLayout->minimumSize().width());
    if (m_card->width() != wanted || m_card->minimumWidth() != wanted)
        m_card->setFixedWidth(wanted);
    m_card->updateGeometry();
}

void OberixPage::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // The top window is looked up on showing because the page may have been placed in one only
    // after its construction. Showing it again is harmless: Qt does not install the same filter
    // twice on an object.
    if (QWidget *top = window(); top && top != this)
        top->installEventFilter(this);
    sizeCard();
}

bool OberixPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the present top window count; a window the page has since left may still
    // send events here. The event goes on to the base class in either case.
    if (event->type() == QEvent::Resize && watched == window())
        sizeCard();
    return KitWidget::eventFilter(watched, event);
}

void OberixPage::rebuild()
{
    // Margins and the width limit depend on the width tier, so the card is measured again after
    // the base class has rebuilt.
    KitWidget::rebuild();
    sizeCard();
}
