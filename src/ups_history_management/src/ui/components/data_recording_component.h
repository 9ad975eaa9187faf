#pragma once

#include "app/core/data/utils/recording_interval.h"
#include "app/core/models/status_recording_model.h"
#include "app/core/ui/controls/select_list_model.h"
#include "ups_history_management/src/ui/components/history_tab_component.h"

#include <memory>
#include <optional>

class FolderChooser;
class HistoryText;
class SelectCore;

// The "Gravação de Dados" tab: the custom-recording switch, the retention
// (unit and count) and the seconds between stored readings, the space they
// will take and the space the history takes now, "Limpar dados agora" and
// "Limpar"/"Salvar". It loads the stored record when created; its dialogs
// (the warning, the clear-data question) are its own and go with it.
class DataRecordingComponent : public HistoryTabComponent
{
    Q_OBJECT

public:
    DataRecordingComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                           std::shared_ptr<FolderChooser> folderChooser, QWidget *parent = nullptr);

    // The record the form holds (no size).
    StatusRecordingModel formRecord() const;

    SelectCore *intervalSelect() const { return m_interval; }
    SelectCore *periodSelect() const { return m_period; }
    SelectCore *frequencySelect() const { return m_frequency; }
    HistoryText *estimateLine() const { return m_estimate; }
    HistoryText *currentLine() const { return m_current; }
    HistoryText *cleanDataButton() const { return m_cleanData; }

    static std::vector<SelectListModel> intervalChoices();
    static std::vector<SelectListModel> periodChoices(std::optional<RecordingInterval> interval);
    static std::vector<SelectListModel> frequencyChoices();

protected:
    void rebuild() override;

private:
    void switched(bool on) override;
    void apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh) override;
    void refresh();

    std::shared_ptr<FolderChooser> m_folderChooser;
    StatusRecordingModel m_stateRecord;
    std::optional<RecordingInterval> m_unit;
    std::optional<int> m_count;
    std::optional<int> m_seconds;
    std::optional<qint64> m_size = 0;

    QList<HistoryText *> m_texts;
    SelectCore *m_interval;
    SelectCore *m_period;
    SelectCore *m_frequency;
    HistoryText *m_estimate;
    HistoryText *m_current;
    HistoryText *m_cleanData;
};
