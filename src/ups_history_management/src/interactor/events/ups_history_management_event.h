#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/models/status_recording_model.h"

#include <QString>

#include <optional>

// What the history-management page asks of its state holder.
class UpsHistoryManagementEvent
{
public:
    virtual ~UpsHistoryManagementEvent() = default;
};

// The recording tab's events.
class UpsStatusRecordingEvent : public UpsHistoryManagementEvent
{
};

// The automatic-export tab's events.
class UpsStatusExportingEvent : public UpsHistoryManagementEvent
{
};

class LoadUpsHistoryManagementEvent : public UpsStatusRecordingEvent
{
};

// Carries a recording record (the form's, or the one the tab shows).
class RecordingModelEvent : public UpsStatusRecordingEvent
{
public:
    explicit RecordingModelEvent(StatusRecordingModel model) : model(std::move(model)) {}
    const StatusRecordingModel model;
};

// "Salvar": the form's record and the bytes it will take (none while a
// choice is missing). The data loss is judged against the stored record.
class ValidateRecordingStatusSettingsEvent : public RecordingModelEvent
{
public:
    ValidateRecordingStatusSettingsEvent(StatusRecordingModel model, std::optional<qint64> requiredSpace)
        : RecordingModelEvent(std::move(model)), requiredSpace(requiredSpace)
    {
    }
    const std::optional<qint64> requiredSpace;
};

class EnableStatusRecordingEvent : public RecordingModelEvent
{
public:
    using RecordingModelEvent::RecordingModelEvent;
};

class DisableStatusRecordingEvent : public RecordingModelEvent
{
public:
    using RecordingModelEvent::RecordingModelEvent;
};

class ValidateRecordingStatusBeforeDisableEvent : public RecordingModelEvent
{
public:
    using RecordingModelEvent::RecordingModelEvent;
};

class SaveRecordingSettingsEvent : public RecordingModelEvent
{
public:
    using RecordingModelEvent::RecordingModelEvent;
};

class CleanDatabaseDataEvent : public RecordingModelEvent
{
public:
    using RecordingModelEvent::RecordingModelEvent;
};

// The warning's "Exportar e Salvar": export the whole history into `path`
// (a folder), then go on.
class ExportThenRecordingEvent : public RecordingModelEvent
{
public:
    ExportThenRecordingEvent(StatusRecordingModel model, QString path, ExportType exportType)
        : RecordingModelEvent(std::move(model)), path(std::move(path)), exportType(exportType)
    {
    }
    const QString path;
    const ExportType exportType;
};

class ExportAndSaveToLocalStorageEvent : public ExportThenRecordingEvent
{
public:
    using ExportThenRecordingEvent::ExportThenRecordingEvent;
};

class ExportAndDisableStatusRecordingEvent : public ExportThenRecordingEvent
{
public:
    using ExportThenRecordingEvent::ExportThenRecordingEvent;
};

class PreventCleanDatabaseDataEvent : public UpsStatusRecordingEvent
{
};

class CleanStatusRecordingFieldsEvent : public UpsStatusRecordingEvent
{
};

class LoadUpsExportingSettingsEvent : public UpsStatusExportingEvent
{
};

class ExportingModelEvent : public UpsStatusExportingEvent
{
public:
    explicit ExportingModelEvent(StatusExportingModel model) : model(std::move(model)) {}
    const StatusExportingModel model;
};

class SaveUpsExportingSettingsEvent : public ExportingModelEvent
{
public:
    using ExportingModelEvent::ExportingModelEvent;
};

class EnableStatusExportingEvent : public ExportingModelEvent
{
public:
    using ExportingModelEvent::ExportingModelEvent;
};

class DisableStatusExportingEvent : public ExportingModelEvent
{
public:
    using ExportingModelEvent::ExportingModelEvent;
};

class PreventDisableStatusExportingEvent : public ExportingModelEvent
{
public:
    using ExportingModelEvent::ExportingModelEvent;
};

class CleanStatusExportingFieldsEvent : public UpsStatusExportingEvent
{
};

// The tab header: 0 recording, 1 export.
class ChangePageEvent : public UpsHistoryManagementEvent
{
public:
    explicit ChangePageEvent(int index) : index(index) {}
    const int index;
};
