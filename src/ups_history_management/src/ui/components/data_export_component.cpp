/*
 * Edits the automatic-export record and asks the shared bloc to save it or to turn the export on
 * or off. A choice lands in a member, and refresh() then works out from the members what the
 * controls show, when the next export falls and whether saving is allowed. A success state goes
 * through apply(), which overwrites those same members, so unsaved choices give way to the record
 * it carries. Errors and the switch-off question arrive there too and become a snackbar or a
 * dialog. The widgets must exist before a state is applied, as refresh() uses them unchecked.
 */
#include "ups_history_management/src/ui/components/data_export_component.h"

#include "app/core/data/services/schedule_exporting/implements/schedule_exporting_status_history_impl.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/utils/folder_chooser.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/widgets/action_buttons.h"
#include "ups_history_management/src/ui/widgets/calendar_picker.h"
#include "ups_history_management/src/ui/widgets/existing_folder.h"
#include "ups_history_management/src/ui/widgets/export_time_picker.h"
#include "ups_history_management/src/ui/widgets/history_text.h"
#include "ups_history_management/src/ui/widgets/info_note.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

std::vector<SelectListModel> DataExportComponent::formatChoices()
{
    // The values are the enum's own integers: the select hands one back and it is cast to
    // ExportType, and refresh() looks the label up by it.
    return {{QStringLiteral("PDF"), int(ExportType::pdf)},
            {QStringLiteral("CSV"), int(ExportType::csv)},
            {QStringLiteral("XLSX"), int(ExportType::xlsx)}};
}

std::vector<SelectListModel> DataExportComponent::frequencyChoices()
{
    std::vector<SelectListModel> items;
    for (const ExportingFrequency &f : ExportingFrequency::values())
        items.push_back({f.label(), f.index()});
    return items;
}

std::optional<QDateTime> DataExportComponent::nextExport(const StatusExportingModel &model, const QDateTime &now)
{
    if (!model.exportingDate)
        return std::nullopt;
    // A date still ahead needs no frequency. One equal to `now` is not ahead and goes on to the
    // reschedule.
    if (*model.exportingDate > now)
        return model.exportingDate;
    // A past date needs a step to move on by: yesterday at 08:00 without a frequency gives no next
    // export.
    if (!model.exportingFrequency)
        return std::nullopt;
    return ScheduleExportingStatusHistoryImpl::reschedule(*model.exportingDate, *model.exportingFrequency, now);
}

DataExportComponent::DataExportComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                                         std::shared_ptr<FolderChooser> folderChooser, Clock clock, QWidget *parent)
    : HistoryTabComponent(std::move(bloc),
                          {.label = QStringLiteral("Exportar arquivos automaticamente"),
                           .objectName = QStringLiteral("exportSwitch"),
                           .note = QStringLiteral("Se a exportação automática de dados não estiver ativada, você só "
                                                  "poderá exportar manualmente a partir das listas.")},
                          parent),
      m_folderChooser(std::move(folderChooser)), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("DataExportComponent"));
    // Filled in before the pickers below copy it and before refresh() calls it; calling an empty
    // std::function throws.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    QVBoxLayout *layout = formLayout();

    m_intro = new HistoryText(
        {.text = QStringLiteral("Estabeleça onde e em que formato gostaria de exportar seus arquivos automáticamente:")},
        form());
    layout->addWidget(m_intro);

    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    m_folder = new TextFieldCore({.label = QStringLiteral("Local de Exportação"),
                                  .hint = QStringLiteral("C: > Este Computador > Pasta "),
                                  .suffixIcon = QStringLiteral("assets/icons/package.svg"),
                                  .controller = &m_folderText,
                                  .onTap = [this] { chooseFolder(); },
                                  .enabled = false,
                                  .validator = &ExistingFolder::check,
                                  .width = 250},
                                 form());
    m_folder->setObjectName(QStringLiteral("folderField"));
    // Runs for typed text and for text set by chooseFolder() or apply(), so the save button
    // follows the folder whichever way it changes.
    connect(&m_folderText, &TextController::textChanged, this, [this] {
        // An error once shown follows the text: a folder chosen or typed
        // since takes it away.
        if (m_folder->errorText())
            m_folder->validate();
        refresh();
    });
    m_format = new SelectCore({.items = formatChoices(),
                               .onChanged =
                                   [this](const QVariant &value) {
                                       m_type = ExportType(value.toInt());
                                       refresh();
                                   },
                               .label = QStringLiteral("Formato do arquivo"),
                               .enabled = false,
                               .width = 185},
                              form());
    m_format->setObjectName(QStringLiteral("formatSelect"));
    row->addWidget(m_folder);
    row->addWidget(m_format);
    row->addStretch(1);
    layout->addLayout(row);

    m_frequency = new SelectCore({.items = frequencyChoices(),
                                  .onChanged =
                                      [this](const QVariant &value) {
                                          // A date always matches its frequency.
                                          m_date.reset();
                                          // With the date gone, refresh() turns saving off until a
                                          // new date or time is picked for this frequency.
                                          m_frequencyValue =
                                              ExportingFrequency(ExportingFrequency::Value(value.toInt()));
                                          refresh();
                                      },
                                  .label = QStringLiteral("Frequência de Exportação"),
                                  .enabled = false,
                                  .width = 250},
                                 form());
    m_frequency->setObjectName(QStringLiteral("exportFrequencySelect"));
    layout->addWidget(m_frequency, 0, Qt::AlignLeft);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(24);
    m_calendar = new CalendarPicker({.onChanged =
                                         [this](const QDateTime &date) {
                                             // Replaces the whole value, time of day included,
                                             // with what the calendar sends.
                                             m_date = date;
                                             refresh();
                                         },
                                     .clock = m_clock},
                                    form());
    m_calendar->setObjectName(QStringLiteral("calendarPicker"));
    m_time = new UpsHistoryManagement::TimePickerCore(
        {.onChanged =
             [this](const QTime &time) {
                 // Without a date the time falls on today, which is how a daily export gets its
                 // date while the calendar is disabled. Picking 14:30 with nothing chosen gives
                 // today at 14:30; with the 9th at 08:00 chosen it gives the 9th at 14:30. The
                 // seconds become zero.
                 const QDateTime base = m_date.value_or(m_clock());
                 m_date = QDateTime(base.date(), QTime(time.hour(), time.minute()));
                 refresh();
             },
         .clock = m_clock},
        form());
    m_time->setObjectName(QStringLiteral("timePicker"));
    dates->addWidget(m_calendar);
    dates->addWidget(m_time);
    dates->addStretch(1);
    layout->addLayout(dates);

    m_next = new HistoryText({}, form());
    m_next->setObjectName(QStringLiteral("nextExportLine"));
    layout->addWidget(m_next);

    // The clear callback holds the bloc weakly, so keeping the callback does not prolong the
    // bloc's life.
    std::weak_ptr<UpsHistoryManagementBloc> weak = m_bloc;
    addActions(
        [weak] {
            if (auto bloc = weak.lock())
                bloc->add<CleanStatusExportingFieldsEvent>();
        },
        [this] {
            // The button's enabled state asks just for a folder text that is not blank. The
            // validator decides at the click, and a folder it rejects stops the save before an
            // event is sent.
            if (m_folder->validate())
                m_bloc->add<SaveUpsExportingSettingsEvent>(formRecord());
        });

    follow();
    // Asked for last, when the widgets that the loaded record fills are in place.
    m_bloc->add<LoadUpsExportingSettingsEvent>();
}

void DataExportComponent::switched(bool on)
{
    // Turning on is requested at once, while turning off first asks for the question that apply()
    // shows as a dialog. Both carry the record of the last success state, so edits not yet saved
    // do not slip in with the switch.
    if (on)
        m_bloc->add<EnableStatusExportingEvent>(m_stateRecord);
    else
        m_bloc->add<PreventDisableStatusExportingEvent>(m_stateRecord);
}

StatusExportingModel DataExportComponent::formRecord() const
{
    // Trimmed as in the save button's check. A folder left blank goes out as an empty string,
    // whereas the other fields stay absent until chosen.
    const QString folder = m_folderText.text().trimmed();
    return {folder, m_type, m_frequencyValue, m_date};
}

QCoro::Task<> DataExportComponent::chooseFolder()
{
    // Checked here as well as on the field, so a tap while the switch is off opens no chooser.
    if (!m_folderChooser || !m_enabled)
        co_return;
    // The tab can be destroyed while the chooser is open. The guarded pointer tells whether it
    // still exists, and the local copy of the shared pointer keeps the chooser alive across the
    // await.
    QPointer<DataExportComponent> self(this);
    auto chooser = m_folderChooser;
    const QString start = m_folderText.text();
    std::optional<QString> chosen;
    try {
        auto choosing =
            chooser->chooseFolder(QStringLiteral("Local de Exportação"), QStringLiteral("Exportar para..."), start);
        chosen = co_await choosing;
    } catch (const std::exception &) {
        // A chooser that fails leaves the folder text as it was, just like one that returns no
        // folder.
        co_return;
    }
    // Nothing of the component may be touched after the await until `self` has been checked.
    if (self && chosen)
        self->m_folderText.setText(*chosen);
}

void DataExportComponent::apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh)
{
    if (const auto *success = dynamic_cast<const SuccessStatusExportingState *>(state.get())) {
        m_built = true;
        m_enabled = success->isEnabled;
        // Kept apart from the members the user edits, because switched() sends this record and not
        // the form's.
        m_stateRecord = success->model;
        m_type = success->model.exportType;
        // Setting the text can run the textChanged handler, and with it refresh(), while the
        // frequency and date are still the previous ones. The refresh() below, after the last
        // assignment, is the one that settles the form.
        m_folderText.setText(success->model.exportingPath.value_or(QString()));
        m_frequencyValue = success->model.exportingFrequency;
        m_date = success->model.exportingDate;
        form()->show();
        refresh();
        // Said only where the user sees the tab.
        if (fresh && success->successState == SuccessState::saving && isVisible())
            showSnackbar(this, SnackBarType::success, kSaved);
        return;
    }
    // A state that is not fresh may refill the form above, but it must not bring up its message or
    // question again.
    if (!fresh)
        return;
    if (const auto *error = dynamic_cast<const ErrorStatusExportingState *>(state.get())) {
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (const auto *asked = dynamic_cast<const PreventDisableStatusExportingState *>(state.get())) {
        std::weak_ptr<UpsHistoryManagementBloc> weak = m_bloc;
        const StatusExportingModel record = asked->model;
        // The buttons close the dialog they stand in, known once it is shown.
        auto route = std::make_shared<QPointer<DialogRoute>>();
        // The popup needs its callbacks before showDialog() can return the route, so they share a
        // holder that is filled afterwards. Until then, or once the route is deleted, closing does
        // nothing.
        const auto close = [route] {
            if (*route)
                (*route)->close();
        };
        auto *popup = new PopupCore({.title = QStringLiteral("Deseja desabilitar a funcionalidade?"),
                                     .subtitle = QStringLiteral("Todas configurações feitas não estarão em "
                                                                "funcionamento enquanto a funcionalidade não estiver "
                                                                "habilitada."),
                                     .status = PopupStatus::warning,
                                     .secondaryText = QStringLiteral("Cancelar"),
                                     .onSecondary = close,
                                     .primaryText = QStringLiteral("Desabilitar"),
                                     .onPrimary =
                                         [close, weak, record] {
                                             // The dialog closes even when the bloc is gone; just
                                             // the event is dropped.
                                             if (auto bloc = weak.lock())
                                                 bloc->add<DisableStatusExportingEvent>(record);
                                             close();
                                         }});
        *route = showDialog(this, popup);
        track(*route, false);
    }
}

void DataExportComponent::refresh()
{
    showChoice(m_format, m_type ? SelectListModel::findByValue(formatChoices(), int(*m_type)) : std::nullopt,
               m_enabled);
    showChoice(m_frequency,
               m_frequencyValue ? SelectListModel::findByValue(frequencyChoices(), m_frequencyValue->index())
                                : std::nullopt,
               m_enabled);
    // The current props are copied and one field changed, so the controller, validator and
    // callbacks carry over. The comparison skips the update when nothing differs.
    TextFieldCore::Props folder = m_folder->props();
    if (folder.enabled != m_enabled) {
        folder.enabled = m_enabled;
        m_folder->setProps(std::move(folder));
    }
    // A daily export has no day to choose: the calendar is disabled and shows no date, while
    // m_date still feeds the time picker and the next-export line.
    const bool daily = m_frequencyValue && *m_frequencyValue == ExportingFrequency::daily;
    // New props replace the old ones, so the present callback is handed back; without it the
    // calendar would stop reporting choices.
    m_calendar->setProps({.enabled = m_enabled && m_frequencyValue && !daily,
                          .weekdayMode = m_frequencyValue && *m_frequencyValue == ExportingFrequency::weekly,
                          .date = daily ? std::nullopt : m_date,
                          .onChanged = m_calendar->props().onChanged});
    m_time->setProps({.enabled = m_enabled && m_frequencyValue.has_value(),
                      .date = m_date,
                      .onChanged = m_time->props().onChanged});

    // The zeros stay while the switch is off, and also while it is on but nextExport() finds no
    // answer, as with no date chosen.
    QString next = QStringLiteral("00/00/0000 00:00");
    if (m_enabled) {
        if (const auto when = nextExport(formRecord(), m_clock()))
            next = when->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    m_next->setProps({.text = QStringLiteral("A exportação automática ocorrerá em: "), .bold = next,
                      .dimmed = !m_enabled});
    showSwitch();
    // The optionals are tested for presence, not value, so a format whose enum value is 0 still
    // counts as chosen.
    actions()->setSaveEnabled(m_enabled && !m_folderText.text().trimmed().isEmpty() && m_type && m_frequencyValue
                              && m_date);
}

void DataExportComponent::rebuild()
{
    const WidthTier t = tier();
    // Folder, format and frequency widths per tier: 180, 164 and 200 when narrow; 208, 185 and 250
    // when medium; 250, 185 and 250 above that.
    const int folderWidth = t == WidthTier::narrow ? 180 : t == WidthTier::medium ? 208 : 250;
    const int formatWidth = t == WidthTier::narrow ? 164 : 185;
    const int frequencyWidth = t == WidthTier::narrow ? 200 : 250;
    TextFieldCore::Props folder = m_folder->props();
    if (folder.width != folderWidth) {
        folder.width = folderWidth;
        m_folder->setProps(std::move(folder));
    }
    setWidth(m_format, formatWidth);
    setWidth(m_frequency, frequencyWidth);
    HistoryTabComponent::rebuild();
}
