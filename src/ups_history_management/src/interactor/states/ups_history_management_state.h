/*
 * Defines the snapshots the state holder emits for the page. Two base states split them by tab,
 * and the templates build the initial, success and error state of each tab on top of its base. The
 * recording tab adds two warning states and the export tab one. The fields are const, so a change
 * on screen takes a newly emitted state.
 */
#pragma once

#include "app/core/models/status_exporting_model.h"
#include "app/core/models/status_recording_model.h"
#include "ups_history_management/src/interactor/models/preventive_type.h"
#include "ups_history_management/src/interactor/models/save_feedback_type.h"
#include "ups_history_management/src/interactor/models/success_state.h"

#include <QString>

#include <utility>

// Every state carries the value its tab's switch shows.
class UpsHistoryManagementState
{
public:
    virtual ~UpsHistoryManagementState() = default;
    const bool isEnabled;

protected:
    // Protected, so a state can only be created through a derived class that says what it means.
    explicit UpsHistoryManagementState(bool isEnabled) : isEnabled(isEnabled) {}
};

// Base of the recording tab's states, which lets a receiver tell the tab from the type alone.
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

// The states both tabs have, over the tab's own base state.
template <class TabState>
class TabInitialState : public TabState
{
public:
    // Declared again because an inherited constructor would keep the protected access of the base.
    explicit TabInitialState(bool isEnabled) : TabState(isEnabled) {}
};

// The tab's record as loaded, saved or cleared.
template <class TabState, class Model>
class TabSuccessState : public TabState
{
public:
    TabSuccessState(bool isEnabled, Model model, SuccessState successState)
        : TabState(isEnabled), model(std::move(model)), successState(successState)
    {
    }
    const Model model;
    // Tells a load or a cleared form from a save or a cleaned database, as the type is the same
    // for all of them.
    const SuccessState successState;
};

template <class TabState>
class TabErrorState : public TabState
{
public:
    TabErrorState(bool isEnabled, QString message) : TabState(isEnabled), message(std::move(message)) {}
    const QString message;
};

using InitialStatusRecordingState = TabInitialState<UpsStatusRecordingState>;
using SuccessStatusRecordingState = TabSuccessState<UpsStatusRecordingState, StatusRecordingModel>;
using ErrorStatusRecordingState = TabErrorState<UpsStatusRecordingState>;

// Says why the action stopped and which action it was, but not the record; the event that answers
// the warning has to bring the record itself.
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

using InitialStatusExportingState = TabInitialState<UpsStatusExportingState>;
using SuccessStatusExportingState = TabSuccessState<UpsStatusExportingState, StatusExportingModel>;
using ErrorStatusExportingState = TabErrorState<UpsStatusExportingState>;

// Keeps the record the request came with, since the events that answer this warning need one.
class PreventDisableStatusExportingState : public UpsStatusExportingState
{
public:
    PreventDisableStatusExportingState(bool isEnabled, StatusExportingModel model)
        : UpsStatusExportingState(isEnabled), model(std::move(model))
    {
    }
    const StatusExportingModel model;
};
