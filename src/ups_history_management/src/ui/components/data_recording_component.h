#pragma once

#include "app/core/data/utils/recording_interval.h"
#include "app/core/models/status_recording_model.h"
#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>
#include <optional>

class ActionButtons;
class DialogRoute;
class FolderChooser;
class HistoryText;
class InfoNote;
class SelectCore;
class SwitchCore;
class UpsHistoryManagementBloc;
class UpsHistoryManagementState;

// The "Gravação de Dados" tab: the custom-recording switch, the retention
// (unit and count) and the seconds between stored readings, the space they
// will take and the space the history takes now, "Limpar dados agora" and
// "Limpar"/"Salvar". It loads the stored record when created; its dialogs
// (the warning, the clear-data question) are its own and go with it.
class DataRecordingComponent : public KitWidget
{
    Q_OBJECT

public:
    DataRecordingComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                           std::shared_ptr<FolderChooser> folderChooser, QWidget *parent = nullptr);
    ~DataRecordingComponent() override;

    // The record the form holds (no size).
    StatusRecordingModel formRecord() const;
    // Whether a success state has filled the form yet.
    bool isBuilt() const { return m_built; }

    SwitchCore *switchCore() const { return m_switch; }
    InfoNote *note() const { return m_note; }
    SelectCore *intervalSelect() const { return m_interval; }
    SelectCore *periodSelect() const { return m_period; }
    SelectCore *frequencySelect() const { return m_frequency; }
    HistoryText *estimateLine() const { return m_estimate; }
    HistoryText *currentLine() const { return m_current; }
    HistoryText *cleanDataButton() const { return m_cleanData; }
    ActionButtons *actions() const { return m_actions; }
    QList<DialogRoute *> openDialogs() const;

    static std::vector<SelectListModel> intervalChoices();
    static std::vector<SelectListModel> periodChoices(std::optional<RecordingInterval> interval);
    static std::vector<SelectListModel> frequencyChoices();

protected:
    void rebuild() override;

private:
    void apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh);
    void refresh();
    void track(DialogRoute *route);

    std::shared_ptr<UpsHistoryManagementBloc> m_bloc;
    std::shared_ptr<FolderChooser> m_folderChooser;
    bool m_built = false;
    bool m_enabled = false;
    StatusRecordingModel m_stateRecord;
    std::optional<RecordingInterval> m_unit;
    std::optional<int> m_count;
    std::optional<int> m_seconds;
    std::optional<qint64> m_size = 0;

    QWidget *m_form;
    SwitchCore *m_switch;
    InfoNote *m_note;
    QList<HistoryText *> m_texts;
    SelectCore *m_interval;
    SelectCore *m_period;
    SelectCore *m_frequency;
    HistoryText *m_estimate;
    HistoryText *m_current;
    HistoryText *m_cleanData;
    ActionButtons *m_actions;
    QList<QPointer<DialogRoute>> m_dialogs;
};
