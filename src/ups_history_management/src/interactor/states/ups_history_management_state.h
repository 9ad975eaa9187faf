#pragma once

#include "app/core/models/status_exporting_model.h"
#include "app/core/models/status_recording_model.h"
#include "ups_history_management/src/interactor/models/preventive_type.h"
#include "ups_history_management/src/interactor/models/save_feedback_type.h"
#include "ups_history_management/src/interactor/models/success_state.h"

#include <QString>

// Every state carries the value its tab's switch shows.
class UpsHistoryManagementState
{
public:
    virtual ~UpsHistoryManagementState() = default;
    const bool isEnabled;

protected:
    explicit UpsHistoryManagementState(bool isEnabled) : isEnabled(isEnabled) {}
};

class UpsStatusRecordingState : public UpsHistoryManagementState
{
protected:
    using UpsHistoryManagementState::UpsHistoryManagementState;
};

class UpsStatusExportingState : public UpsHistoryManagementState
{
protected:
    using UpsHistoryManagementState::UpsHistoryManagementState;
};

class InitialStatusRecordingState : public UpsStatusRecordingState
{
public:
    explicit InitialStatusRecordingState(bool isEnabled) : UpsStatusRecordingState(isEnabled) {}
};

class SuccessStatusRecordingState : public UpsStatusRecordingState
{
public:
    SuccessStatusRecordingState(bool isEnabled, StatusRecordingModel model, SuccessState successState)
        : UpsStatusRecordingState(isEnabled), model(std::move(model)), successState(successState)
    {
    }
    const StatusRecordingModel model;
    const SuccessState successState;
};

class ErrorStatusRecordingState : public UpsStatusRecordingState
{
public:
    ErrorStatusRecordingState(bool isEnabled, QString message)
        : UpsStatusRecordingState(isEnabled), message(std::move(message))
    {
    }
    const QString message;
};

class PreventiveStatusRecordingSavingState : public UpsStatusRecordingState
{
public:
    PreventiveStatusRecordingSavingState(bool isEnabled, SaveFeedbackType feedbackType, PreventiveType preventiveType)
        : UpsStatusRecordingState(isEnabled), feedbackType(feedbackType), preventiveType(preventiveType)
    {
    }
    const SaveFeedbackType feedbackType;
    const PreventiveType preventiveType;
};

class PreventCleanDataState : public UpsStatusRecordingState
{
public:
    explicit PreventCleanDataState(bool isEnabled) : UpsStatusRecordingState(isEnabled) {}
};

class InitialStatusExportingState : public UpsStatusExportingState
{
public:
    explicit InitialStatusExportingState(bool isEnabled) : UpsStatusExportingState(isEnabled) {}
};

class SuccessStatusExportingState : public UpsStatusExportingState
{
public:
    SuccessStatusExportingState(bool isEnabled, StatusExportingModel model, SuccessState successState)
        : UpsStatusExportingState(isEnabled), model(std::move(model)), successState(successState)
    {
    }
    const StatusExportingModel model;
    const SuccessState successState;
};

class ErrorStatusExportingState : public UpsStatusExportingState
{
public:
    ErrorStatusExportingState(bool isEnabled, QString message)
        : UpsStatusExportingState(isEnabled), message(std::move(message))
    {
    }
    const QString message;
};

class PreventDisableStatusExportingState : public UpsStatusExportingState
{
public:
    PreventDisableStatusExportingState(bool isEnabled, StatusExportingModel model)
        : UpsStatusExportingState(isEnabled), model(std::move(model))
    {
    }
    const StatusExportingModel model;
};
