#pragma once

#include "platform/bloc/bloc_base.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// An event-to-state holder: events come in through add(), each is handed to
// the handlers registered for its class (or a base of it), and handlers
// publish new states with emitState(). Screens read state() and follow
// stateChanged() (see BlocSubscription and the builder/listener widgets).
//
// Event and State are base classes; each user intention is an Event
// subclass and each state a State subclass. Events and states are immutable
// and shared (std::shared_ptr<const ...>).
//
//   class CounterBloc : public Bloc<CounterEvent, CounterState> {
//   public:
//       CounterBloc() : Bloc(std::make_shared<CounterState>(0)) {
//           on<IncrementEvent>(&CounterBloc::_handleIncrementEvent);
//       }
//   private:
//       void _handleIncrementEvent(const IncrementEvent &) { emitState<CounterState>(state()->value + 1); }
//   };
//
// Handlers may be coroutines (returning QCoro::Task<>): every event starts its
// handler at once, without waiting for earlier ones to finish. A handler that
// suspends keeps the holder alive until it ends when the holder is owned by a
// std::shared_ptr (as the container does); once closed, its emissions are
// dropped. Exceptions of handlers go to onError().
template <typename Event, typename State>
class Bloc : public BlocBase
{
public:
    using EventPtr = std::shared_ptr<const Event>;
    using StatePtr = std::shared_ptr<const State>;

    StatePtr state() const { return m_state; }

    template <typename S>
    bool stateIs() const
    {
        return dynamic_cast<const S *>(m_state.get()) != nullptr;
    }

    template <typename S>
    const S *stateAs() const
    {
        return dynamic_cast<const S *>(m_state.get());
    }

    // Hands the event to its handlers. Ignored once closed.
    void add(EventPtr event)
    {
        if (isClosed() || !event)
            return;
        const std::shared_ptr<BlocBase> keepAlive = weak_from_this().lock();
        // Handlers may register more handlers: this event goes to those
        // registered when it came (the list is replaced, never changed).
        const std::shared_ptr<const Handlers> handlers = m_handlers;
        for (const Handler &handler : *handlers) {
            if (handler.accepts(*event))
                run(this, std::shared_ptr<const Handler>(handlers, &handler), event, keepAlive);
        }
    }

    template <typename E, typename... Args>
    void add(Args &&...args)
    {
        add(std::make_shared<const E>(std::forward<Args>(args)...));
    }

protected:
    explicit Bloc(StatePtr initial, QObject *parent = nullptr) : BlocBase(parent), m_state(std::move(initial)) {}

    // Registers the handler of one event class (and its subclasses).
    template <typename E, typename Self>
    void on(void (Self::*handler)(const E &))
    {
        static_assert(std::is_base_of_v<Event, E>);
        Self *self = static_cast<Self *>(this);
        addHandler(Handler{
            [](const Event &event) { return dynamic_cast<const E *>(&event) != nullptr; },
            [self, handler](EventPtr event) -> QCoro::Task<> {
                (self->*handler)(static_cast<const E &>(*event));
                co_return;
            },
        });
    }

    template <typename E, typename Self>
    void on(QCoro::Task<> (Self::*handler)(const E &))
    {
        static_assert(std::is_base_of_v<Event, E>);
        Self *self = static_cast<Self *>(this);
        addHandler(Handler{
            [](const Event &event) { return dynamic_cast<const E *>(&event) != nullptr; },
            [self, handler](EventPtr event) -> QCoro::Task<> {
                co_await (self->*handler)(static_cast<const E &>(*event));
            },
        });
    }

    // Publishes a new state. Dropped once closed.
    void emitState(StatePtr next)
    {
        if (isClosed() || !next)
            return;
        m_state = std::move(next);
        emit stateChanged();
    }

    template <typename S, typename... Args>
    void emitState(Args &&...args)
    {
        emitState(std::make_shared<const S>(std::forward<Args>(args)...));
    }

private:
    struct Handler
    {
        std::function<bool(const Event &)> accepts;
        std::function<QCoro::Task<>(EventPtr)> call;
    };

    using Handlers = std::vector<Handler>;

    // Registration copies the list (it happens a few times per holder); an
    // event shares it, instead of copying every handler.
    void addHandler(Handler handler)
    {
        auto next = std::make_shared<Handlers>(*m_handlers);
        next->push_back(std::move(handler));
        m_handlers = std::move(next);
    }

    // Runs one handler to its end, holding it, the event (and the holder,
    // when shared) for as long as it runs; nothing escapes.
    static QCoro::Task<> run(Bloc *self, std::shared_ptr<const Handler> handler, EventPtr event,
                             std::shared_ptr<BlocBase> keepAlive)
    {
        (void)keepAlive; // held by the coroutine frame until the handler ends
        try {
            co_await handler->call(event);
        } catch (...) {
            self->reportError(std::current_exception());
        }
    }

    StatePtr m_state;
    std::shared_ptr<const Handlers> m_handlers = std::make_shared<const Handlers>();
};
