/*
 * Draws the two step markers from the holder's current state and turns taps into page changes.
 * lookOf() reduces a state to a set of flags, and apply() translates these into the base widget's
 * properties on every new state. The stepper never moves by itself: a tap only adds an event, and
 * the markers change once the holder answers with a state.
 */
#include "oberix/src/ui/components/stepper_component.h"

#include "oberix/src/interactor/oberix_bloc.h"
#include "platform/bloc/bloc_subscription.h"

using namespace Oberix;

StepperComponent::Look StepperComponent::lookOf(const OberixState &state)
{
    // With the integration on, step 0 gives current and idle markers, and step 1 gives open and
    // current. With it off, step 0 leaves both idle, while step 1 still marks the second as
    // current but without a highlighted label.
    const bool on = state.model.isEnabled;
    const bool second = state.step == 1;
    return Look{
        .firstEditIcon = !second && on,
        .firstHighlighted = on,
        .secondEditIcon = second,
        .secondHighlighted = second,
        .secondLabelHighlighted = second && on,
        .clickable = on,
    };
}

StepperComponent::StepperComponent(std::shared_ptr<OberixBloc> bloc, QWidget *parent)
    : StepperCore({}, parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("StepperComponent"));
    setCursor(Qt::PointingHandCursor);
    blocListen<OberixBloc>(*m_bloc, this, [this](const auto &state) { apply(*state); });
    // Draws the present state at once, so the markers are right before any new state is emitted.
    apply(*m_bloc->state());
}

void StepperComponent::apply(const OberixState &state)
{
    m_look = lookOf(state);
    // The edit flag wins over the highlight: a first marker that is both lit and being edited
    // shows as current, not open.
    const auto marker = [](bool edit, bool lit) {
        return edit ? StepMarker::current : lit ? StepMarker::open : StepMarker::idle;
    };
    setProps({
        .first = {.label = kFirstLabel,
                  .marker = marker(m_look.firstEditIcon, m_look.firstHighlighted),
                  .labelHighlighted = m_look.firstHighlighted,
                  // The hand stays over the whole stepper; the taps do
                  // nothing while the integration is off.
                  .clickable = true},
        .second = {.label = kSecondLabel,
                   .marker = marker(m_look.secondEditIcon, m_look.secondHighlighted),
                   .labelHighlighted = m_look.secondLabelHighlighted,
                   .clickable = true},
        .lineHighlighted = m_look.secondHighlighted,
        .onTap = [this](int step) { step == 0 ? tapFirst() : tapSecond(); },
    });
}

void StepperComponent::tapFirst()
{
    // The look is worked out again from the holder's state at the moment of the tap, because
    // clickable stays true in the properties even while the integration is off.
    if (lookOf(*m_bloc->state()).clickable)
        m_bloc->add<ChangePageEvent>(0);
}

void StepperComponent::tapSecond()
{
    const auto state = m_bloc->state();
    // Passes on the connection fields of the state just checked; the local pointer keeps that
    // state alive while they are read.
    if (lookOf(*state).clickable)
        m_bloc->add<ChangePageEvent>(1, state->model.domain, state->model.accessKey, state->model.secretKey);
}
