#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/data/utils/exporting_frequency.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/controls/text_controller.h"
#include "ups_history_management/src/ui/components/history_tab_component.h"
#include "ups_history_management/src/ui/widgets/existing_folder.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CalendarPicker;
class FolderChooser;
class HistoryText;
class SelectCore;
class TextFieldCore;
namespace UpsHistoryManagement {
class TimePickerCore;
}

// The "Exportação de Dados" tab: the automatic-export switch, the folder,
// format and frequency, the date and time of the first export, when the
// next export will happen, and "Limpar"/"Salvar". It loads the stored
// record when created; its switch-off question is its own dialog.
class DataExportComponent : public HistoryTabComponent
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    DataExportComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc, std::shared_ptr<FolderChooser> folderChooser,
                        Clock clock, QWidget *parent = nullptr);

    // The record the form holds, as chosen.
    StatusExportingModel formRecord() const;

    // When the core will export next for `model` at `now`: the date itself
    // when it lies ahead, else the first step of its frequency not before
    // now, by the automatic export's own rules; none without a date or a
    // frequency.
    static std::optional<QDateTime> nextExport(const StatusExportingModel &model, const QDateTime &now);

    TextFieldCore *folderField() const { return m_folder; }
    SelectCore *formatSelect() const { return m_format; }
    SelectCore *frequencySelect() const { return m_frequency; }
    CalendarPicker *calendar() const { return m_calendar; }
    UpsHistoryManagement::TimePickerCore *timePicker() const { return m_time; }
    HistoryText *nextExportLine() const { return m_next; }

    static std::vector<SelectListModel> formatChoices();
    static std::vector<SelectListModel> frequencyChoices();
    static inline const QString kNoFolder = ExistingFolder::kNoFolder;

protected:
    void rebuild() override;

private:
    void switched(bool on) override;
    void apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh) override;
    void refresh();
    QCoro::Task<> chooseFolder();

    std::shared_ptr<FolderChooser> m_folderChooser;
    Clock m_clock;
    StatusExportingModel m_stateRecord;
    std::optional<ExportType> m_type;
    TextController m_folderText;
    std::optional<ExportingFrequency> m_frequencyValue;
    std::optional<QDateTime> m_date;

    HistoryText *m_intro;
    TextFieldCore *m_folder;
    SelectCore *m_format;
    SelectCore *m_frequency;
    CalendarPicker *m_calendar;
    UpsHistoryManagement::TimePickerCore *m_time;
    HistoryText *m_next;
};
