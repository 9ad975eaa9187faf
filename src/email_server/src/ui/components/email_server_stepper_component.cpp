/*
 * Maps the bloc's state to the look of a two-step header and turns taps into ChangeStepEvents. A
 * tap changes nothing here directly: the header moves only when the bloc emits a new state, which
 * propsOf() turns into fresh props. Taps read the bloc's state at that moment, not the props last
 * drawn.
 */
#include "email_server/src/ui/components/email_server_stepper_component.h"

#include "email_server/src/interactor/email_server_bloc.h"
#include "platform/bloc/bloc_subscription.h"

namespace {

// Goes by the state's class, not its step: PreventiveDisableAlertState is neither kind, whichever
// step it carries.
bool isSettingsState(const EmailServerState *state) { return dynamic_cast<const EmailServerSettingsState *>(state); }
bool isAlertsState(const EmailServerState *state) { return dynamic_cast<const EmailServerAlertsState *>(state); }

bool reachable(const EmailServerState &state) { return state.hasSavedSettings && state.isEnabled; }

} // namespace

EmailServerStepperComponent::EmailServerStepperComponent(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : StepperCore({}, parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("EmailServerStepperComponent"));
    setCursor(Qt::PointingHandCursor);
    blocListen<EmailServerBloc>(*m_bloc, this, [this](const auto &state) { setProps(propsOf(*state)); });
    // Draws the state the bloc already holds, without waiting for the next one.
    setProps(propsOf(*m_bloc->state()));
}

StepperCore::Props EmailServerStepperComponent::propsOf(const EmailServerState &state)
{
    const bool atOne = state.step == 1;
    return Props{
        .first = {.label = kFirstLabel,
                  .marker = isSettingsState(&state) ? StepMarker::current : StepMarker::done,
                  .labelHighlighted = true,
                  .clickable = true},
        .second = {.label = kSecondLabel,
                   .marker = atOne ? StepMarker::current : StepMarker::idle,
                   .labelHighlighted = isAlertsState(&state) && atOne,
                   // The hand stays over the whole stepper; a tap while the
                   // alerts are out of reach does nothing (tapSecond).
                   .clickable = true},
        .lineHighlighted = atOne,
        .onTap = [this](int step) { step == 0 ? tapFirst() : tapSecond(); },
    };
}

void EmailServerStepperComponent::tapFirst()
{
    // Also passes in PreventiveDisableAlertState at step 0, so after a cancelled confirmation a
    // tap can ask for step 0 again.
    if (!isSettingsState(m_bloc->state().get()))
        m_bloc->add<ChangeStepEvent>(0);
}

bool EmailServerStepperComponent::secondReachable() const { return reachable(*m_bloc->state()); }

void EmailServerStepperComponent::tapSecond()
{
    // With a record stored but the switch off, as with no record, nothing is added. A tap while
    // the alerts are shown is ignored too, so it does not start a new visit of the step.
    if (secondReachable() && !isAlertsState(m_bloc->state().get()))
        m_bloc->add<ChangeStepEvent>(1);
}
