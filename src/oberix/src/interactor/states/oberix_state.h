/*
 * Describes what the page shows after an event, as immutable objects that are shared by pointer.
 * OberixBloc emits them, and the page tells them apart with dynamic_cast to choose a snackbar, a
 * popup or nothing. Only SuccessOberixState lets its creator choose the step; the other states
 * here fix it at 0, so emitting one brings the page back to the first step.
 */
#pragma once

#include "app/core/data/errors/oberix_exception.h"
#include "oberix/src/interactor/models/oberix_model.h"

#include <exception>
#include <memory>

namespace Oberix {

// Every state carries the model shown and the step (0 the address and keys,
// 1 the trigger and source).
class OberixState
{
public:
    virtual ~OberixState() = default;
    const OberixModel model;
    const int step;

protected:
    OberixState(OberixModel model, int step) : model(std::move(model)), step(step) {}
};

class InitialOberixState : public OberixState
{
public:
    InitialOberixState() : OberixState(OberixModel::empty(), 0) {}
};

class SuccessOberixState : public OberixState
{
public:
    SuccessOberixState(OberixModel model, int step) : OberixState(std::move(model), step) {}
};

class ErrorOberixState : public OberixState
{
public:
    ErrorOberixState(OberixModel model, QString message) : OberixState(std::move(model), 0), message(std::move(message))
    {
    }
    const QString message;
};

// Cancelling a test has an effect only while this state is current.
class TestingOberixConnectionState : public OberixState
{
public:
    explicit TestingOberixConnectionState(OberixModel model) : OberixState(std::move(model), 0) {}
};

class OberixConnectionSuccess : public OberixState
{
public:
    explicit OberixConnectionSuccess(OberixModel model) : OberixState(std::move(model), 0) {}
};

class OberixConnectionError : public OberixState
{
public:
    // `error` holds an OberixException.
    OberixConnectionError(OberixModel model, std::exception_ptr error)
        : OberixState(std::move(model), 0), error(std::move(error))
    {
    }
    // Kept as an exception_ptr so that the concrete exception type survives until the popup
    // receives it.
    const std::exception_ptr error;
};

// Its model still has the integration enabled, as nothing has been saved yet. While it is current,
// a further "off" event counts as the confirmation.
class PreventiveDisableAlertState : public OberixState
{
public:
    explicit PreventiveDisableAlertState(OberixModel model) : OberixState(std::move(model), 0) {}
};

} // namespace Oberix
