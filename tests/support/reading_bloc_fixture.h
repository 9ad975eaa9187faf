#pragma once

#include "support/fake_battery_charge_service.h"
#include "support/fake_connection_state_service.h"
#include "support/fake_status_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// A state holder that follows the UPS connection and the readings, over
// hand-driven core services: the trail of its states by name ("loading",
// "connected", "disconnected") and the model of its connected state.
template <class Holder, class Loading, class Connected, class Disconnected>
class ReadingBlocFixture : public ::testing::Test
{
protected:
    using Model = std::remove_cvref_t<decltype(std::declval<Connected>().model)>;

    // Builds the holder over the fixture's services.
    virtual std::shared_ptr<Holder> make() = 0;

    void create()
    {
        bloc = make();
        // The state after construction, then every later one.
        states << nameOf(bloc->state());
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states << nameOf(bloc->state()); });
        QCoreApplication::processEvents();
    }

    const Model &model() const
    {
        const auto *connected = bloc->template stateAs<Connected>();
        EXPECT_NE(connected, nullptr) << nameOf(bloc->state()).toStdString();
        static const Model none{};
        return connected ? connected->model : none;
    }

    std::string trail() const { return states.join(',').toStdString(); }

    template <class State>
    static QString nameOf(const std::shared_ptr<const State> &state)
    {
        if (dynamic_cast<const Loading *>(state.get()))
            return QStringLiteral("loading");
        if (dynamic_cast<const Connected *>(state.get()))
            return QStringLiteral("connected");
        if (dynamic_cast<const Disconnected *>(state.get()))
            return QStringLiteral("disconnected");
        return QStringLiteral("?");
    }

    std::shared_ptr<FakeConnectionStateService> connection = std::make_shared<FakeConnectionStateService>();
    std::shared_ptr<FakeStatusService> status = std::make_shared<FakeStatusService>();
    std::shared_ptr<FakeBatteryChargeService> charge = std::make_shared<FakeBatteryChargeService>();
    std::shared_ptr<Holder> bloc;
    QStringList states;
};
