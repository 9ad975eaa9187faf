/*
 * Shows the on/off switch and a hint for the current step, both driven by the bloc's state. A
 * click only adds an event: on asks to enable at once, off asks for a confirmation first. When the
 * bloc answers with PreventiveDisableAlertState, a dialog opens, and its primary button adds the
 * DisableEvent that turns the alerts off. Callbacks hold the bloc weakly, so neither the switch
 * nor the dialog keeps it alive through them.
 */
#include "email_server/src/ui/components/email_server_switch_component.h"

#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "platform/bloc/bloc_subscription.h"

#include <QLabel>
#include <QVBoxLayout>

EmailServerSwitchComponent::EmailServerSwitchComponent(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("EmailServerSwitchComponent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_switch = new SwitchCore({.label = kLabel}, this);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    column->addWidget(m_switch);
    column->addWidget(m_hint);
    // apply() comes first, so the switch already shows the state's own value when the dialog opens
    // over it.
    blocListen<EmailServerBloc>(*m_bloc, this, [this](const auto &state) {
        apply();
        if (dynamic_cast<const PreventiveDisableAlertState *>(state.get()))
            openConfirmation();
    });
    // The first fill comes from the state the bloc already holds; rebuild() then styles the hint.
    apply();
    rebuild();
}

EmailServerSwitchComponent::~EmailServerSwitchComponent()
{
    // The dialog belongs to this component, so it must not stay open after it. The QPointer is
    // null if the dialog is already gone.
    if (m_dialog)
        m_dialog->close();
}

void EmailServerSwitchComponent::apply()
{
    const auto state = m_bloc->state();
    std::weak_ptr<EmailServerBloc> weak = m_bloc;
    // Copied into the callback, so the event names the step shown when the props were set. Each
    // new state runs apply() again and replaces the callback, which keeps the copy current.
    const int step = state->step;
    // The value comes from the state and not from the click, so the next state overrules whatever
    // the user toggled.
    m_switch->setProps({.value = state->isEnabled,
                        .onChanged =
                            [weak, step](bool on) {
                                if (auto bloc = weak.lock()) {
                                    if (on)
                                        bloc->add<EnableEvent>();
                                    else
                                        bloc->add<PreventiveDisableEvent>(step);
                                }
                            },
                        .label = kLabel});
    m_hint->setText(step == 0 ? kStepZeroHint : kStepOneHint);
}

void EmailServerSwitchComponent::openConfirmation()
{
    // Closes an earlier confirmation first, so that m_dialog does not lose track of one still
    // open.
    if (m_dialog)
        m_dialog->close();
    std::weak_ptr<EmailServerBloc> weak = m_bloc;
    QPointer<EmailServerSwitchComponent> self(this);
    auto *popup = new PopupCore({.title = kConfirmTitle,
                                 .subtitle = kConfirmSubtitle,
                                 .status = PopupStatus::warning,
                                 .content = nullptr,
                                 .secondaryText = QStringLiteral("Cancelar"),
                                 .onSecondary = {},
                                 .primaryText = QStringLiteral("Desabilitar"),
                                 .onPrimary =
                                     [weak, self] {
                                         if (auto bloc = weak.lock())
                                             bloc->add<DisableEvent>();
                                         // Checked after the event is added, as the component or
                                         // its dialog may be gone by then. Only this dialog is
                                         // closed, not others that may be open.
                                         if (self && self->m_dialog)
                                             self->m_dialog->close();
                                     },
                                 .showClose = true,
                                 .onClose = {},
                                 .enabled = true});
    popup->setObjectName(QStringLiteral("disableConfirmation"));
    m_dialog = showDialog(this, popup);
}

void EmailServerSwitchComponent::rebuild()
{
    const AppDesign &d = design();
    // From the medium width class up the hint uses the p1 style, below it p2, both in the
    // secondary text colour.
    const TextStyle style = fromMedium() ? d.p1(d.secondaryText) : d.p2(d.secondaryText);
    m_hint->setFont(style.font(font()));
    QPalette pal = m_hint->palette();
    pal.setColor(QPalette::WindowText, d.secondaryText);
    m_hint->setPalette(pal);
    KitWidget::rebuild();
}

void EmailServerSwitchComponent::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
