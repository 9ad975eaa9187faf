#pragma once

#include "platform/bloc/bloc_base.h"

#include <QObject>

#include <functional>
#include <memory>

// Following a state holder's states from a screen (or any QObject): the
// connection ends with the context object. Conditions receive the previous
// state (the one before this emission) and the new one.
template <typename B>
using BlocStatePtr = typename B::StatePtr;

template <typename B>
using BlocCondition = std::function<bool(const BlocStatePtr<B> &previous, const BlocStatePtr<B> &current)>;

// Calls listener for every later state that passes when (not for the state
// current at the time of the call).
template <typename B>
QMetaObject::Connection blocListen(B &bloc, QObject *context, std::function<void(const BlocStatePtr<B> &)> listener,
                                   BlocCondition<B> when = {})
{
    auto previous = std::make_shared<BlocStatePtr<B>>(bloc.state());
    return QObject::connect(&bloc, &BlocBase::stateChanged, context,
                            [&bloc, previous, listener = std::move(listener), when = std::move(when)] {
                                const auto current = bloc.state();
                                const auto before = std::exchange(*previous, current);
                                if (!when || when(before, current))
                                    listener(current);
                            });
}

// Calls build at once with the current state, then again for every state
// that passes when; between calls the last state built stays in force.
template <typename B>
QMetaObject::Connection blocBuild(B &bloc, QObject *context, std::function<void(const BlocStatePtr<B> &)> build,
                                  BlocCondition<B> when = {})
{
    build(bloc.state());
    return blocListen<B>(bloc, context, std::move(build), std::move(when));
}

// A listener and a builder on one state holder: for each new state the
// listener runs first (when listenWhen passes), then the builder (when
// buildWhen passes). The builder also runs at once.
template <typename B>
QMetaObject::Connection blocConsume(B &bloc, QObject *context, std::function<void(const BlocStatePtr<B> &)> build,
                                    std::function<void(const BlocStatePtr<B> &)> listener,
                                    BlocCondition<B> buildWhen = {}, BlocCondition<B> listenWhen = {})
{
    build(bloc.state());
    auto previous = std::make_shared<BlocStatePtr<B>>(bloc.state());
    return QObject::connect(&bloc, &BlocBase::stateChanged, context,
                            [&bloc, previous, build = std::move(build), listener = std::move(listener),
                             buildWhen = std::move(buildWhen), listenWhen = std::move(listenWhen)] {
                                const auto current = bloc.state();
                                const auto before = std::exchange(*previous, current);
                                if (!listenWhen || listenWhen(before, current))
                                    listener(current);
                                if (!buildWhen || buildWhen(before, current))
                                    build(current);
                            });
}
