#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/data/utils/exporting_frequency.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ActionButtons;
class CalendarPicker;
class DialogRoute;
class FolderChooser;
class HistoryText;
class InfoNote;
class SelectCore;
class SwitchCore;
class TextFieldCore;
class UpsHistoryManagementBloc;
class UpsHistoryManagementState;
namespace UpsHistoryManagement {
class TimePickerCore;
}

// The "Exportação de Dados" tab: the automatic-export switch, the folder,
// format and frequency, the date and time of the first export, when the
// next export will happen, and "Limpar"/"Salvar". It loads the stored
// record when created; its switch-off question is its own dialog.
class DataExportComponent : public KitWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    DataExportComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc, std::shared_ptr<FolderChooser> folderChooser,
                        Clock clock, QWidget *parent = nullptr);
    ~DataExportComponent() override;

    // The record the form holds, as chosen.
    StatusExportingModel formRecord() const;
    bool isBuilt() const { return m_built; }

    // When the core will export next for `model` at `now`: the date itself
    // when it lies ahead, else the first step of its frequency not before
    // now, by the automatic export's own rules; none without a date or a
    // frequency.
    static std::optional<QDateTime> nextExport(const StatusExportingModel &model, const QDateTime &now);

    SwitchCore *switchCore() const { return m_switch; }
    InfoNote *note() const { return m_note; }
    TextFieldCore *folderField() const { return m_folder; }
    SelectCore *formatSelect() const { return m_format; }
    SelectCore *frequencySelect() const { return m_frequency; }
    CalendarPicker *calendar() const { return m_calendar; }
    UpsHistoryManagement::TimePickerCore *timePicker() const { return m_time; }
    HistoryText *nextExportLine() const { return m_next; }
    ActionButtons *actions() const { return m_actions; }
    QList<DialogRoute *> openDialogs() const;

    static std::vector<SelectListModel> formatChoices();
    static std::vector<SelectListModel> frequencyChoices();
    static inline const QString kNoFolder = QStringLiteral("A pasta informada não existe.");

protected:
    void rebuild() override;

private:
    void apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh);
    void refresh();
    void track(DialogRoute *route);
    QCoro::Task<> chooseFolder();

    std::shared_ptr<UpsHistoryManagementBloc> m_bloc;
    std::shared_ptr<FolderChooser> m_folderChooser;
    Clock m_clock;
    bool m_built = false;
    bool m_enabled = false;
    StatusExportingModel m_stateRecord;
    std::optional<ExportType> m_type;
    TextController m_folderText;
    std::optional<ExportingFrequency> m_frequencyValue;
    std::optional<QDateTime> m_date;

    QWidget *m_form;
    SwitchCore *m_switch;
    InfoNote *m_note;
    HistoryText *m_intro;
    TextFieldCore *m_folder;
    SelectCore *m_format;
    SelectCore *m_frequency;
    CalendarPicker *m_calendar;
    UpsHistoryManagement::TimePickerCore *m_time;
    HistoryText *m_next;
    ActionButtons *m_actions;
    QList<QPointer<DialogRoute>> m_dialogs;
};
