/*
 * Pins down how a Bloc hands events to handlers, publishes states, closes and reports errors, and
 * how subscriptions filter its states. Two small counting blocs serve as subjects, with a plain
 * add, a coroutine that waits for a flag and a handler that throws. A handler runs inside add() up
 * to its first suspension, so most checks can follow add() directly; only the waiting coroutine
 * needs the event loop.
 */
#include "platform/bloc/bloc.h"
#include "platform/bloc/bloc_subscription.h"

#include <gtest/gtest.h>

#include <QTest>

#include <qcoro/qcorotimer.h>

#include <string>
#include <vector>

namespace {

// The virtual destructor makes events polymorphic, so an event held as its base can still be told
// apart by its real class.
struct CounterEvent
{
    virtual ~CounterEvent() = default;
};
struct AddEvent : CounterEvent
{
    explicit AddEvent(int amount) : amount(amount) {}
    int amount;
};
// Has no handler of its own, to check that it reaches the one for AddEvent.
struct LoudAddEvent : AddEvent
{
    using AddEvent::AddEvent;
};
// Waits for the test to release it, then adds.
struct SlowAddEvent : CounterEvent
{
    SlowAddEvent(int amount, std::shared_ptr<bool> release) : amount(amount), release(std::move(release)) {}
    int amount;
    // Shared with the test, so the suspended handler can go on reading the flag however long it
    // waits.
    std::shared_ptr<bool> release;
};
struct FailEvent : CounterEvent
{
};
// Left without a handler on purpose: adding it must change and signal nothing.
struct UnhandledEvent : CounterEvent
{
};

struct CounterState
{
    explicit CounterState(int value) : value(value) {}
    virtual ~CounterState() = default;
    int value;
};
// Carries the current value along, so an add that comes during the wait continues from the right
// number.
struct LoadingState : CounterState
{
    using CounterState::CounterState;
};

class CounterBloc : public Bloc<CounterEvent, CounterState>
{
public:
    CounterBloc() : Bloc(std::make_shared<CounterState>(0))
    {
        on<AddEvent>(&CounterBloc::_handleAddEvent);
        on<SlowAddEvent>(&CounterBloc::_handleSlowAddEvent);
        on<FailEvent>(&CounterBloc::_handleFailEvent);
    }

    std::vector<std::string> errors;

private:
    void _handleAddEvent(const AddEvent &event) { emitState<CounterState>(state()->value + event.amount); }

    // Uses `event` again after the wait, so the event has to live until the coroutine ends, not
    // just until add() returns.
    QCoro::Task<> _handleSlowAddEvent(const SlowAddEvent &event)
    {
        emitState<LoadingState>(state()->value);
        while (!*event.release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // Reads the state afresh, so whatever was added during the wait is kept. A value taken
        // before the loop would overwrite it.
        emitState<CounterState>(state()->value + event.amount);
    }

    void _handleFailEvent(const FailEvent &) { throw std::runtime_error("handler failed"); }

    // An exception_ptr cannot be inspected directly; rethrowing it is the way to its message.
    void onError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            errors.push_back(e.what());
        }
    }
};


// Registers one more handler for AddEvent each time it adds 100.
class GrowingBloc : public Bloc<CounterEvent, CounterState>
{
public:
    GrowingBloc() : Bloc(std::make_shared<CounterState>(0))
    {
        on<AddEvent>(&GrowingBloc::_handleAddEvent);
        on<SlowAddEvent>(&GrowingBloc::_handleSlowAddEvent);
    }

    int echoes = 0;

private:
    void _handleAddEvent(const AddEvent &event)
    {
        emitState<CounterState>(state()->value + event.amount);
        // Registers from inside a running handler, so the handler list changes while an event is
        // being handled. Each 100 adds one more echo.
        if (event.amount == 100)
            on<AddEvent>(&GrowingBloc::_handleAddEventEcho);
    }

    void _handleAddEventEcho(const AddEvent &) { ++echoes; }

    QCoro::Task<> _handleSlowAddEvent(const SlowAddEvent &event)
    {
        while (!*event.release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        emitState<CounterState>(state()->value + event.amount);
    }
};

} // namespace

// The sums are 0+2=2, 2+3=5 and 5+0=5. The repeated 5 shows that states are not compared before
// signalling, and the unhandled event adds no fourth entry.
TEST(Bloc, EachEventGoesToTheHandlerOfItsClassAndEveryStateIsSignalled)
{
    CounterBloc bloc;
    std::vector<int> seen;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { seen.push_back(bloc.state()->value); });

    bloc.add<AddEvent>(2);
    bloc.add<LoudAddEvent>(3); // a subclass goes to its base's handler
    bloc.add<AddEvent>(0);     // an equal state is still a new state
    bloc.add<UnhandledEvent>();

    EXPECT_EQ(seen, (std::vector<int>{2, 5, 5}));
    EXPECT_EQ(bloc.state()->value, 5);
}

// The last check is 209 because the slow handler adds its 7 to 100+1+100+1=202 when it is finally
// released.
TEST(Bloc, AHandlerRegisteredWhileAnEventIsHandledTakesOnlyLaterEvents)
{
    auto bloc = std::make_shared<GrowingBloc>();
    // Waiting while the handler list is replaced below: it still ends.
    auto release = std::make_shared<bool>(false);
    bloc->add<SlowAddEvent>(7, release);

    bloc->add<AddEvent>(100);
    EXPECT_EQ(bloc->state()->value, 100);
    EXPECT_EQ(bloc->echoes, 0);

    bloc->add<AddEvent>(1);
    EXPECT_EQ(bloc->state()->value, 101);
    EXPECT_EQ(bloc->echoes, 1);

    bloc->add<AddEvent>(100); // a second echo, for the events after this one
    bloc->add<AddEvent>(1);
    // One echo from the first 1, one from the second 100, which the first echo handler already
    // hears, and two from the last 1, heard by both.
    EXPECT_EQ(bloc->echoes, 1 + 1 + 2);

    *release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->state()->value == 209; }, 5000));
}

// The values run 0 (loading), 1, then 1+10=11. Were events queued behind the slow one, the 1 would
// not show before the release.
TEST(Bloc, HandlersRunWithoutWaitingForEarlierOnes)
{
    // Owned by a shared_ptr, as in the other tests with a suspended handler, because that handler
    // keeps the bloc alive on its own.
    auto bloc = std::make_shared<CounterBloc>();
    auto release = std::make_shared<bool>(false);
    bloc->add<SlowAddEvent>(10, release);
    EXPECT_TRUE(bloc->stateIs<LoadingState>());

    bloc->add<AddEvent>(1); // handled while the slow one waits
    EXPECT_EQ(bloc->state()->value, 1);

    *release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc->state()->value == 11; }, 5000));
    EXPECT_FALSE(bloc->stateIs<LoadingState>());
}

TEST(Bloc, AfterCloseNothingIsAddedOrEmittedAndASuspendedHandlerEndsSafely)
{
    auto bloc = std::make_shared<CounterBloc>();
    auto release = std::make_shared<bool>(false);
    int closedSignals = 0;
    QObject::connect(bloc.get(), &BlocBase::closed, [&] { ++closedSignals; });
    bloc->add<SlowAddEvent>(10, release);
    bloc->close();
    bloc->close();
    EXPECT_EQ(closedSignals, 1);

    // Had this been handled, the state would no longer be the LoadingState that is checked below.
    bloc->add<AddEvent>(1);
    std::weak_ptr<CounterBloc> weak = bloc;
    bloc.reset(); // the suspended handler keeps it alive
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->stateIs<LoadingState>());

    *release = true;
    // Expiry shows that the coroutine ran to its end after closing and let go of the last
    // reference.
    EXPECT_TRUE(QTest::qWaitFor([&] { return weak.expired(); }, 5000));
}

TEST(Bloc, AHandlerExceptionGoesToOnErrorAndTheHolderGoesOn)
{
    CounterBloc bloc;
    bloc.add<FailEvent>();
    bloc.add<AddEvent>(4);
    EXPECT_EQ(bloc.errors, (std::vector<std::string>{"handler failed"}));
    EXPECT_EQ(bloc.state()->value, 4);
}

// The states are 0, 1, 2, 5 and 6. The builder starts with the current 0 and skips the odd ones;
// the listener gets no initial call and hears only the jump from 2 to 5. The last pair compared is
// 5 and 6, not 2 and 6: the previous state is the one before, not the last one built.
TEST(BlocSubscription, ConditionsSeeThePreviousStateAndTheBuilderKeepsTheLastPassingOne)
{
    CounterBloc bloc;
    std::vector<int> built;
    std::vector<int> heard;
    std::vector<std::pair<int, int>> compared;
    QObject context;
    // Build on even values only; listen only when the value grows by more than 1.
    blocBuild<CounterBloc>(bloc, &context, [&](const auto &s) { built.push_back(s->value); },
                           [&](const auto &previous, const auto &current) {
                               compared.emplace_back(previous->value, current->value);
                               return current->value % 2 == 0;
                           });
    blocListen<CounterBloc>(bloc, &context, [&](const auto &s) { heard.push_back(s->value); },
                            [](const auto &previous, const auto &current) {
                                return current->value - previous->value > 1;
                            });

    for (int amount : {1, 1, 3, 1})
        bloc.add<AddEvent>(amount);

    EXPECT_EQ(built, (std::vector<int>{0, 2, 6}));
    EXPECT_EQ(heard, (std::vector<int>{5}));
    EXPECT_EQ(compared, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 5}, {5, 6}}));
}

// The second add comes after the context is destroyed, so the count stays at 1. The context's
// lifetime is what ends a subscription; nothing is disconnected by hand.
TEST(BlocSubscription, TheConnectionEndsWithItsContext)
{
    CounterBloc bloc;
    int calls = 0;
    {
        QObject context;
        blocListen<CounterBloc>(bloc, &context, [&](const auto &) { ++calls; });
        bloc.add<AddEvent>(1);
    }
    bloc.add<AddEvent>(1);
    EXPECT_EQ(calls, 1);
}
