/*
 * These types carry the page's requests to the state holder as immutable values. The page and its
 * stepper add them to OberixBloc, which picks a handler by the event's type. Optional members mean
 * "not given", so a handler can tell an absent value from an empty one.
 */
#pragma once

#include "oberix/src/interactor/models/oberix_model.h"

#include <QString>

#include <optional>

namespace Oberix {

// What the Oberix settings page asks of its state holder.
class OberixEvent
{
public:
    virtual ~OberixEvent() = default;
};

class LoadOberixSettingsEvent : public OberixEvent
{
public:
    // The step and field count only as a pair: with either one absent, the loaded state keeps its
    // own step.
    LoadOberixSettingsEvent(std::optional<int> initialStep = std::nullopt, std::optional<QString> field = std::nullopt)
        : initialStep(initialStep), field(std::move(field))
    {
    }
    const std::optional<int> initialStep;
    const std::optional<QString> field;
};

class SaveOberixSettingsEvent : public OberixEvent
{
public:
    explicit SaveOberixSettingsEvent(OberixModel model) : model(std::move(model)) {}
    const OberixModel model;
};

class ToggleOberixEnabledEvent : public OberixEvent
{
public:
    explicit ToggleOberixEnabledEvent(bool value) : value(value) {}
    const bool value;
};

class ChangePageEvent : public OberixEvent
{
public:
    // A field left out keeps its value in the model, while a present but empty string overwrites
    // it. ChangePageEvent(0) therefore only moves to the first step.
    explicit ChangePageEvent(int step, std::optional<QString> domain = std::nullopt,
                             std::optional<QString> accessKey = std::nullopt,
                             std::optional<QString> secretKey = std::nullopt)
        : step(step), domain(std::move(domain)), accessKey(std::move(accessKey)), secretKey(std::move(secretKey))
    {
    }
    const int step;
    const std::optional<QString> domain;
    const std::optional<QString> accessKey;
    const std::optional<QString> secretKey;
};

class TestConnectionEvent : public OberixEvent
{
};

// The user closed the waiting dialog: the test stops.
class CancelTestConnectionEvent : public OberixEvent
{
};

} // namespace Oberix
