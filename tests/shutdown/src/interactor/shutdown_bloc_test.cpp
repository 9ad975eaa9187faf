/*
 * Tests loading, saving and closing of the shutdown bloc on an in-memory store instead of the real
 * one. Events go into the bloc, its load and save services read and write the store, and the
 * resulting states are counted by the holder. The store has a gate that keeps reads and writes
 * pending, which makes overlapping loads and a close during a save repeatable. A test has to call
 * hold() before adding the events it wants to delay, and release() afterwards.
 */
#include "shutdown/src/interactor/shutdown_bloc.h"

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "shutdown/src/data/services/load_settings_from_local_storage_impl.h"
#include "shutdown/src/data/services/save_settings_to_local_storage_impl.h"
#include "support/memory_storage.h"
#include "support/wait_until.h"

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace Shutdown;

namespace {

// Reads and writes wait until released, so a test can act while a load or
// a save is pending.
class GatedStorage : public MemoryStorage
{
public:
    // The key is taken by value and so lives in the coroutine while it waits. The base store is
    // read after the gate has opened, so a value put in meanwhile is the one returned.
    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        auto passing = pass();
        co_await passing;
        auto reading = MemoryStorage::getValue(std::move(key), type);
        co_return co_await reading;
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        auto passing = pass();
        co_await passing;
        auto writing = MemoryStorage::set(std::move(key), std::move(value), notify);
        co_await writing;
    }
    // Affects calls made from now on. With both counters at 0, as at the start, calls pass without
    // waiting.
    void hold() { ++m_gate; }
    void release()
    {
        // Opens the gate for every call made so far. The counter doubles as the object's name:
        // after one hold() it becomes "1", after the next "2". Qt emits objectNameChanged when the
        // name really changes, so each new count wakes the waiting calls.
        m_released = m_gate;
        m_signal->setObjectName(QString::number(m_released));
    }

private:
    QCoro::Task<void> pass()
    {
        // The count is kept from the moment of the call, so a later hold() does not lengthen a
        // wait that has already begun.
        const quint64 gate = m_gate;
        while (m_released < gate) {
            auto released = qCoro(m_signal.get(), &QObject::objectNameChanged);
            co_await released;
        }
    }

    std::unique_ptr<QObject> m_signal = std::make_unique<QObject>();
    quint64 m_gate = 0;
    quint64 m_released = 0;
};

class KeyRecorder : public IStorageObserver
{
public:
    QStringList listeningTo() const override
    {
        return {"is_shutdown_enabled_key", "awake_time_key", "shutdown_timer", "shutdown_popup"};
    }
    void onUpdate(const QString &key, const QVariant &value) override { updates << key + "=" + value.toString(); }
    QStringList updates;
};

struct Holder {
    std::shared_ptr<GatedStorage> storage = std::make_shared<GatedStorage>();
    // Built from storage, which therefore has to be declared before it. Loading and saving share
    // that one store.
    std::shared_ptr<ShutdownBloc> bloc = std::make_shared<ShutdownBloc>(
        std::make_shared<LoadSettingsFromLocalStorageImpl>(storage),
        std::make_shared<SaveSettingsToLocalStorageImpl>(storage), nullptr);
    int states = 0;
    Holder()
    {
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { ++states; });
    }
    ~Holder() { bloc->close(); }
    const SuccessShutdownState *loaded() const { return bloc->stateAs<SuccessShutdownState>(); }
};

TEST(ShutdownBlocTest, LoadsTheKeysAsStoredAndAbsentOnesAsNone)
{
    Holder h;
    EXPECT_EQ(h.bloc->stateAs<InitialShutdownState>()->entity, ShutdownEntity::empty());
    h.bloc->add<LoadSettingsEvent>();
    ASSERT_TRUE(waitUntil([&] { return h.loaded(); }));
    EXPECT_EQ(h.loaded()->entity, (ShutdownEntity{}));
    EXPECT_FALSE(h.loaded()->isShutdownActive);

    h.storage->put("is_shutdown_enabled_key", true);
    h.storage->put("awake_time_key", 12);
    h.storage->put("shutdown_popup", 300);
    h.bloc->add<LoadSettingsEvent>();
    // The state of the first load still satisfies loaded(), so the wait is for the second state
    // change. The key left out, shutdown_timer, comes back as nullopt in third place.
    ASSERT_TRUE(waitUntil([&] { return h.states == 2; }));
    EXPECT_EQ(h.loaded()->entity, (ShutdownEntity{true, 12, std::nullopt, 300}));

    // A value of another type fails the load.
    h.storage->put("shutdown_timer", QStringLiteral("um"));
    h.bloc->add<LoadSettingsEvent>();
    ASSERT_TRUE(waitUntil([&] { return h.bloc->stateIs<ErrorShutdownState>(); }));
    EXPECT_EQ(h.bloc->stateAs<ErrorShutdownState>()->kind, ErrorShutdownState::Kind::load);
    EXPECT_EQ(h.bloc->stateAs<ErrorShutdownState>()->message, ShutdownBloc::kLoadError);
}

TEST(ShutdownBlocTest, SavesTheFourKeysInOrderTellingTheirObservers)
{
    Holder h;
    KeyRecorder observer;
    h.storage->addObserver(&observer);
    h.bloc->add<SaveSettingsEvent>(ShutdownEntity{false, 5, 2, 90});
    ASSERT_TRUE(waitUntil([&] { return h.bloc->stateIs<SuccessSavingSettingsState>(); }));
    EXPECT_EQ(observer.updates, QStringList({"is_shutdown_enabled_key=false", "awake_time_key=5",
                                             "shutdown_timer=2", "shutdown_popup=90"}));
    // The recorder compares text, where 5 and "5" look alike; the stored types are therefore
    // checked separately.
    EXPECT_EQ(h.storage->value("is_shutdown_enabled_key").typeId(), QMetaType::Bool);
    EXPECT_EQ(h.storage->value("awake_time_key").typeId(), QMetaType::Int);
    // The observer is destroyed before the holder, so its pointer is taken out of the store first.
    h.storage->removeObserver(&observer);
}

TEST(ShutdownBlocTest, OnlyTheNewestLoadPublishesAndNothingAfterClose)
{
    Holder h;
    h.storage->put("awake_time_key", 3);
    // Two loads wait at the gate; whichever ends first, only the second publishes.
    h.storage->hold();
    h.bloc->add<LoadSettingsEvent>();
    h.bloc->add<LoadSettingsEvent>();
    // Both loads read behind the gate and find 4, so the value cannot tell them apart; the count
    // of states does.
    h.storage->put("awake_time_key", 4);
    h.storage->release();
    ASSERT_TRUE(waitUntil([&] { return h.states >= 1; }));
    // The condition stays false on purpose: the full 100 ms pass, giving a second, unwanted state
    // time to arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(h.states, 1);
    EXPECT_EQ(h.loaded()->entity.computerDelay, 4);

    // The route is left while a load and a save wait: their results go
    // nowhere, and the save still writes what it was given.
    h.storage->hold();
    h.bloc->add<LoadSettingsEvent>();
    h.bloc->add<SaveSettingsEvent>(ShutdownEntity{true, 9, 1, 30});
    EXPECT_TRUE(h.bloc->isSaving());
    h.bloc->close();
    h.storage->release();
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(h.states, 1);
    EXPECT_EQ(h.storage->value("awake_time_key").toInt(), 9);
}

} // namespace
