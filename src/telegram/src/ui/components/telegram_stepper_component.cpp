/*
 * Turns the bloc's state into what a two-step header shows and passes taps on as step requests.
 * Each new state goes through propsOf() into setProps(), and a tap runs through tap() to the
 * onStep callback. The component changes no step itself, so the markers move when the bloc's state
 * does.
 */
#include "telegram/src/ui/components/telegram_stepper_component.h"

#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"

TelegramStepperComponent::TelegramStepperComponent(std::shared_ptr<TelegramBloc> bloc, std::function<void(int)> onStep,
                                                   QWidget *parent)
    : StepperCore({}, parent), m_bloc(std::move(bloc)), m_onStep(std::move(onStep))
{
    setObjectName(QStringLiteral("TelegramStepperComponent"));
    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &state) { setProps(propsOf(*state)); });
    setProps(propsOf(*m_bloc->state()));
}

StepperCore::Props TelegramStepperComponent::propsOf(const TelegramState &state)
{
    const bool on = state.model.isEnabled;
    // A step other than 0 counts as the second. With alerts on, step 1 gives the markers open and
    // current; with alerts off it gives idle and current, and neither label is highlighted.
    const bool atBots = state.step != 0;
    // Both headers keep the hand cursor while off; a tap then does nothing.
    return Props{
        .first = {.label = kFirstLabel,
                  .marker = on && !atBots ? StepMarker::current : on ? StepMarker::open : StepMarker::idle,
                  .labelHighlighted = on,
                  .clickable = true},
        .second = {.label = kSecondLabel,
                   .marker = atBots ? StepMarker::current : StepMarker::idle,
                   .labelHighlighted = on && atBots,
                   .clickable = true},
        .lineHighlighted = atBots,
        .onTap = [this](int step) { tap(step); },
    };
}

void TelegramStepperComponent::tap(int step)
{
    const auto state = m_bloc->state();
    if (!state->model.isEnabled || state->step == step || !m_onStep)
        return;
    m_onStep(step);
}
