#pragma once

// The task engine (see TaskEngineRig) under one task page's state holder:
// the test builds the holder and hands it to watch(), which keeps every state
// it shows, in order; send() adds an event and waits for the states it
// brings. The holder is closed at tear-down. Header-only.

#include "support/task_engine_rig.h"

#include <QString>

#include <chrono>
#include <memory>
#include <typeinfo>
#include <vector>

template <typename Bloc, typename State>
class TaskBlocRig : public TaskEngineRig
{
protected:
    void watch(std::shared_ptr<Bloc> made)
    {
        bloc = std::move(made);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { states.push_back(bloc->state()); });
    }

    void TearDown() override
    {
        if (bloc)
            bloc->close();
        bloc.reset();
        TaskEngineRig::TearDown();
    }

    // Sends the event and waits until `count` more states came.
    template <typename E, typename... Args>
    bool send(std::size_t count, Args &&...args)
    {
        const std::size_t before = states.size();
        bloc->template add<E>(std::forward<Args>(args)...);
        return waitUntil([&] { return states.size() >= before + count; }, std::chrono::seconds(10));
    }

    template <typename S>
    const S *last() const
    {
        return states.empty() ? nullptr : dynamic_cast<const S *>(states.back().get());
    }

    QString lastName() const { return states.empty() ? QString() : QString::fromLatin1(typeid(*states.back()).name()); }

    std::shared_ptr<Bloc> bloc;
    std::vector<std::shared_ptr<const State>> states;
};
