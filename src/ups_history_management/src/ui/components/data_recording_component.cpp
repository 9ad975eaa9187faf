/*
 * Edits how the status history is recorded and puts the bloc's questions to the user before data
 * is dropped. Unit, count and seconds live in members that the selects write and a success state
 * overwrites; refresh() derives the lists, the size estimate and the save button from them. Saving
 * and switching off begin with a validation event, and the bloc may answer with a state that
 * apply() turns into a dialog, whose buttons send the event that goes through with it. Deleting
 * the history takes the same detour through a question. The size now in use comes with the state,
 * not from the form.
 */
#include "ups_history_management/src/ui/components/data_recording_component.h"

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "ups_history_management/src/interactor/models/storage_size.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/widgets/action_buttons.h"
#include "ups_history_management/src/ui/widgets/clear_data_dialog_widget.h"
#include "ups_history_management/src/ui/widgets/history_text.h"
#include "ups_history_management/src/ui/widgets/info_note.h"
#include "ups_history_management/src/ui/widgets/save_feedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kCleaned = QStringLiteral("Os dados do histórico do UPS foram apagados com sucesso!");

// A text that acts as a button.
class ClickableText : public HistoryText
{
public:
    ClickableText(Props props, std::function<void()> onPressed, QWidget *parent)
        : HistoryText(std::move(props), parent), m_onPressed(std::move(onPressed))
    {
        setCursor(Qt::PointingHandCursor);
        label()->setWordWrap(false);
        // A rich-text label takes the press for its own text handling and so
        // keeps the release: the click is this widget's.
        label()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Acts on the release, and just inside the widget: dragging the pointer off before letting go
    // of the left button cancels the click.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
            m_onPressed();
    }

private:
    std::function<void()> m_onPressed;
};

// Gives the text a select shows for a stored value; with no value there is no label and the select
// shows no choice.
std::optional<QString> labelOf(const std::vector<SelectListModel> &items, const std::optional<int> &value)
{
    return value ? SelectListModel::findByValue(items, *value) : std::nullopt;
}

} // namespace

std::vector<SelectListModel> DataRecordingComponent::intervalChoices()
{
    std::vector<SelectListModel> items;
    for (const RecordingInterval &unit : RecordingInterval::values())
        items.push_back({unit.label(), unit.index()});
    return items;
}

std::vector<SelectListModel> DataRecordingComponent::periodChoices(std::optional<RecordingInterval> interval)
{
    // Counts mean nothing without a unit, so the period select stays empty until one is chosen.
    if (!interval)
        return {};
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    // Each value counts the chosen unit: 2 stands for two days in one list and two years in
    // another, so a count must not outlive a change of unit. The day and week lists stop before
    // the next unit would begin: 6 days, as 7 make a week, and 3 weeks.
    switch (*interval) {
    case RecordingInterval::day:
        return {{s("1 Dia"), 1}, {s("2 Dias"), 2}, {s("3 Dias"), 3}, {s("4 Dias"), 4}, {s("5 Dias"), 5},
                {s("6 Dias"), 6}};
    case RecordingInterval::week:
        return {{s("1 Semana"), 1}, {s("2 Semanas"), 2}, {s("3 Semanas"), 3}};
    case RecordingInterval::month:
        return {{s("1 Mês (Mensal)"), 1}, {s("2 Meses (Bimestral)"), 2}, {s("3 Meses (Trimestral)"), 3},
                {s("6 Meses (Semestral)"), 6}};
    case RecordingInterval::year:
        return {{s("1 Ano"), 1}, {s("2 Anos"), 2}, {s("3 Anos"), 3}, {s("4 Anos"), 4}, {s("5 Anos"), 5}};
    }
    return {};
}

std::vector<SelectListModel> DataRecordingComponent::frequencyChoices()
{
    std::vector<SelectListModel> items;
    // These are the divisors of 60, so a minute holds a whole number of records: every 12 seconds
    // gives 5, every 60 gives 1. The value is the number of seconds itself, which the estimate and
    // the record use directly.
    for (int seconds : {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60})
        items.push_back({seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds),
                         seconds});
    return items;
}

DataRecordingComponent::DataRecordingComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                                               std::shared_ptr<FolderChooser> folderChooser, QWidget *parent)
    : HistoryTabComponent(std::move(bloc),
                          {.label = QStringLiteral("Habilitar gravação de dados"),
                           .objectName = QStringLiteral("recordingSwitch"),
                           .note = QStringLiteral("Se a gravação personalizada não for ativada, o sistema usará o "
                                                  "período padrão de gravação de dados de 1 dia, com uma frequência "
                                                  "de 1 minuto.")},
                          parent),
      m_folderChooser(std::move(folderChooser))
{
    setObjectName(QStringLiteral("DataRecordingComponent"));
    QVBoxLayout *layout = formLayout();
    // Handed to the callbacks in place of the shared pointer, so that a button or dialog that
    // keeps one does not keep the bloc alive.
    std::weak_ptr<UpsHistoryManagementBloc> weak = m_bloc;

    // Appends at the end of the layout, so where each call stands among the widgets below decides
    // where its text appears.
    const auto text = [&](const QString &t) {
        auto *label = new HistoryText({.text = t}, form());
        m_texts.append(label);
        layout->addWidget(label);
    };
    text(QStringLiteral("Defina um período limite para gravar dados, após esse tempo os dados serão sobrescritos:"));
    auto *selects = new QHBoxLayout;
    selects->setSpacing(24);
    m_interval = new SelectCore({.items = intervalChoices(),
                                 .onChanged =
                                     [this](const QVariant &value) {
                                         // A new unit has other counts.
                                         m_count.reset();
                                         // refresh() then offers the counts of this unit, and
                                         // saving stays off until one of them is picked.
                                         m_unit = RecordingInterval(RecordingInterval::Value(value.toInt()));
                                         refresh();
                                     },
                                 .label = QStringLiteral("Intervalo de gravação"),
                                 .enabled = false,
                                 .width = 300},
                                form());
    m_interval->setObjectName(QStringLiteral("intervalSelect"));
    // Created without items because they depend on the unit; refresh() supplies them.
    m_period = new SelectCore({.onChanged =
                                   [this](const QVariant &value) {
                                       m_count = value.toInt();
                                       refresh();
                                   },
                               .label = QStringLiteral("Período Máximo de Gravação"),
                               .enabled = false,
                               .width = 250},
                              form());
    m_period->setObjectName(QStringLiteral("periodSelect"));
    selects->addWidget(m_interval);
    selects->addWidget(m_period);
    selects->addStretch(1);
    layout->addLayout(selects);
    text(QStringLiteral("Selecione com que frequência gravaremos os dados do UPS, dentro do limite estabelecido "
                        "anteriormente:"));
    m_frequency = new SelectCore({.items = frequencyChoices(),
                                  .onChanged =
                                      [this](const QVariant &value) {
                                          m_seconds = value.toInt();
                                          refresh();
                                      },
                                  .label = QStringLiteral("Frequência de Gravação"),
                                  .enabled = false,
                                  .width = 250},
                                 form());
    m_frequency->setObjectName(QStringLiteral("frequencySelect"));
    layout->addWidget(m_frequency, 0, Qt::AlignLeft);

    m_estimate = new HistoryText({}, form());
    m_estimate->setObjectName(QStringLiteral("estimateLine"));
    m_current = new HistoryText({}, form());
    m_current->setObjectName(QStringLiteral("currentLine"));
    layout->addWidget(m_estimate);
    layout->addWidget(m_current);
    // Pressing it deletes nothing. It asks the bloc for the question, and the deletion is
    // requested from the dialog that apply() opens.
    m_cleanData = new ClickableText({.text = QStringLiteral("Limpar dados agora"), .heading = true, .primary = true},
                                    [weak] {
                                        if (auto bloc = weak.lock())
                                            bloc->add<PreventCleanDatabaseDataEvent>();
                                    },
                                    form());
    m_cleanData->setObjectName(QStringLiteral("cleanDataButton"));
    layout->addWidget(m_cleanData, 0, Qt::AlignLeft);

    addActions(
        [weak] {
            if (auto bloc = weak.lock())
                bloc->add<CleanStatusRecordingFieldsEvent>();
        },
        [this] {
            // The save goes to validation first, with the estimated size in bytes beside the
            // record, so a warning can come before anything is stored. Both arguments are built
            // from the same members in the same click and therefore agree.
            m_bloc->add<ValidateRecordingStatusSettingsEvent>(
                formRecord(), totalHardDiskStorageSizeInBytes(m_count, m_unit, m_seconds));
        });

    // Nothing shows until a success state has filled the form.
    follow();
    m_bloc->add<LoadUpsHistoryManagementEvent>();
}

void DataRecordingComponent::switched(bool on)
{
    // Off is validated first, since it may call for the export question. Either way the record
    // sent is the one from the last success state, not the choices being edited.
    if (on)
        m_bloc->add<EnableStatusRecordingEvent>(m_stateRecord);
    else
        m_bloc->add<ValidateRecordingStatusBeforeDisableEvent>(m_stateRecord);
}

StatusRecordingModel DataRecordingComponent::formRecord() const
{
    // The last field is the size of the stored history, which the form does not measure and so
    // leaves absent.
    return {m_unit, m_count, m_seconds, std::nullopt};
}

void DataRecordingComponent::apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh)
{
    if (const auto *success = dynamic_cast<const SuccessStatusRecordingState *>(state.get())) {
        m_built = true;
        m_enabled = success->isEnabled;
        // Kept whole beside the editable copies below, so the switch still has the unedited record
        // after the user changes a select.
        m_stateRecord = success->model;
        m_seconds = success->model.recordingToDatabasePeriod;
        m_unit = success->model.recordingInterval;
        m_count = success->model.maxRecordingPeriod;
        // Changes with a state alone: picking other values moves the estimate but not the space in
        // use.
        m_size = success->model.databaseSize;
        form()->show();
        refresh();
        if (!fresh)
            return;
        // A success state of another kind, such as a plain load, fills the form without a message.
        if (success->successState == SuccessState::saving)
            showSnackbar(this, SnackBarType::success, kSaved);
        else if (success->successState == SuccessState::cleaning)
            showSnackbar(this, SnackBarType::success, kCleaned);
        return;
    }
    // The rest are answers to what the user just did.
    if (!fresh)
        return;
    if (const auto *error = dynamic_cast<const ErrorStatusRecordingState *>(state.get())) {
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (const auto *warning = dynamic_cast<const PreventiveStatusRecordingSavingState *>(state.get())) {
        // Copied when the question opens, so the answer acts on the choices the form held at that
        // moment.
        const StatusRecordingModel record = formRecord();
        // Picks the pair of events the dialog can send. When disabling they are export-and-disable
        // or disable; otherwise export-and-save or save.
        const bool disabling = warning->preventiveType == PreventiveType::disabling;
        std::weak_ptr<UpsHistoryManagementBloc> weak = m_bloc;
        auto *feedback = new SaveFeedback(
            [weak, record, disabling](const QString &folder, ExportType type) {
                auto bloc = weak.lock();
                if (!bloc)
                    return;
                if (disabling)
                    bloc->add<ExportAndDisableStatusRecordingEvent>(record, folder, type);
                else
                    bloc->add<ExportAndSaveToLocalStorageEvent>(record, folder, type);
            },
            [weak, record, disabling] {
                // The answer without an export: it goes straight to disabling or saving, and the
                // history is not written to a file first.
                auto bloc = weak.lock();
                if (!bloc)
                    return;
                if (disabling)
                    bloc->add<DisableStatusRecordingEvent>(record);
                else
                    bloc->add<SaveRecordingSettingsEvent>(record);
            },
            warning->feedbackType, m_folderChooser);
        // One question at a time: a second answer replaces the first.
        track(SaveFeedback::show(this, feedback), true);
    } else if (dynamic_cast<const PreventCleanDataState *>(state.get())) {
        // The form's choices travel with the request to delete, taken as they stand when the
        // dialog opens.
        const StatusRecordingModel record = formRecord();
        std::weak_ptr<UpsHistoryManagementBloc> weak = m_bloc;
        auto *dialog = new ClearDataDialogWidget(
            [weak, record] {
                if (auto bloc = weak.lock())
                    bloc->add<CleanDatabaseDataEvent>(record);
            },
            [weak] {
                // This callback deletes nothing and has the stored settings loaded again, which
                // refills the form through apply().
                if (auto bloc = weak.lock())
                    bloc->add<LoadUpsHistoryManagementEvent>();
            });
        DialogOptions options;
        options.transitionMs = 300;
        options.transition = [](qreal t, QSizeF content, qreal *opacity) {
            *opacity = 1;
            // Slides the dialog down into place at full opacity. With content 300 high the offset
            // is -340 at t = 0, -170 at t = 0.5 and 0 at t = 1; the extra 40 starts it clear of
            // its final position by more than its own height.
            return QPointF(0, -(1 - t) * (content.height() + 40));
        };
        track(showDialog(this, dialog, options), true);
    }
}

void DataRecordingComponent::refresh()
{
    const auto units = intervalChoices();
    // The same list serves to look up the label and to fill the select, so the choice shown is one
    // the user can also pick.
    showChoice(m_interval, m_unit ? labelOf(units, m_unit->index()) : std::nullopt, m_enabled, units);
    // Rebuilt on each refresh because the counts follow the unit, which the user or a new state
    // may just have changed.
    const auto counts = periodChoices(m_unit);
    showChoice(m_period, labelOf(counts, m_count), m_enabled, counts);
    const auto seconds = frequencyChoices();
    showChoice(m_frequency, labelOf(seconds, m_seconds), m_enabled, seconds);

    // Stays when the switch is on but the size cannot be worked out yet, for instance right after
    // a new unit has cleared the count.
    QString estimate = QStringLiteral("0.0 KB");
    // With custom recording off, the estimate is for the default named in the tab's note: one day
    // at one record every 60 seconds, or 24 x 60 = 1440 records. The choices still held in the
    // form do not count.
    if (!m_enabled)
        estimate = convertBytes(totalHardDiskStorageSizeInBytes(1, RecordingInterval::day, 60));
    else if (const auto bytes = totalHardDiskStorageSizeInBytes(m_count, m_unit, m_seconds))
        estimate = convertBytes(bytes);
    m_estimate->setProps({.text = QStringLiteral("Espaço total que os dados ocuparão no software Corvane: "),
                          .bold = estimate});
    m_current->setProps({.text = QStringLiteral("Espaço atual que os dados ocupam no software Corvane: "),
                         .bold = convertBytes(m_size)});
    showSwitch();
    // Nothing can be chosen while the switch is off, so nothing to save.
    actions()->setSaveEnabled(m_enabled && m_unit && m_count && m_seconds);
}

void DataRecordingComponent::rebuild()
{
    // Wide enough for "Período Máximo de Gravação" and "2 Meses (Bimestral)".
    const int width = fromMedium() ? 300 : 280;
    // The three selects share one width, so their edges line up from row to row as the window
    // changes size.
    for (SelectCore *s : {m_interval, m_period, m_frequency})
        setWidth(s, width);
    HistoryTabComponent::rebuild();
}
