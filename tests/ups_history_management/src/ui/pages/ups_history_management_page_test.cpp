/*
 * Taps through the recording and export tabs and compares three things: what the form shows, what
 * the store holds under the StorageKeys, and which toasts and dialogs appear. Tests that need a
 * stored record seed it before open(), which sets the page pointer the other helpers go through.
 * showExportTab() then brings up the second tab, and the pick helpers answer its dialogs by
 * closing their routes with a value. The folder chooser, the free space and the page's clock are
 * set by the tests, so failures and dates can be produced at will. Where something must not
 * happen, events are pumped for a while before the check.
 */
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "ups_history_management/src/interactor/models/storage_size.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/components/page_indicator.h"
#include "ups_history_management/src/ui/widgets/action_buttons.h"
#include "ups_history_management/src/ui/widgets/calendar_picker.h"
#include "ups_history_management/src/ui/widgets/clear_data_dialog_widget.h"
#include "ups_history_management/src/ui/widgets/existing_folder.h"
#include "ups_history_management/src/ui/widgets/export_time_picker.h"
#include "ups_history_management/src/ui/widgets/history_text.h"
#include "ups_history_management/src/ui/widgets/info_note.h"
#include "ups_history_management/src/ui/widgets/save_feedback.h"
#include "support/close_dialogs.h"
#include "support/history_management_host.h"
#include "support/kit_host.h"
#include "support/page_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString route = QStringLiteral("/ups_history_management/");
// Two weeks of history with a reading every 10 seconds, the last member left empty. It is long
// enough that a retention of one or three days counts as shorter and brings up the warning.
const StatusRecordingModel weekTwo{RecordingInterval::week, 2, 10, std::nullopt};

class HistoryPageTest : public HistoryManagementHost
{
public:
    UpsHistoryManagementPage *open()
    {
        page = go<UpsHistoryManagementPage>(route);
        // Waiting for isBuilt() matters because the tests reach straight for the tab's selects and
        // buttons. A timeout is recorded here but does not stop the calling test.
        EXPECT_TRUE(waitUntil([&] { return page && recording() && recording()->isBuilt(); }));
        return page;
    }
    DataRecordingComponent *recording() const { return page->recording(); }
    DataExportComponent *exporting() const { return page->exporting(); }
    // Without a clock the page keeps the one it has. A failed ASSERT in here leaves just this
    // helper, so the caller still runs on after a tab that did not appear.
    void showExportTab(std::function<QDateTime()> clock = {})
    {
        if (clock)
            page->setClock(std::move(clock));
        // The point lies 20 pixels beyond the width of the first tab, inside the second one. It is
        // measured for the medium width class, so a host of another width would need another
        // offset.
        tap(page->indicator(), QPoint(PageIndicator::tabWidth(WidthTier::medium) + 20, 10));
        ASSERT_TRUE(waitUntil([&] { return exporting() && exporting()->isBuilt(); }));
    }
    static void toggle(SwitchCore *s) { tap(s->track()); }
    static QString bold(HistoryText *line) { return line->boldText(); }
    static bool saveEnabled(ActionButtons *a) { return a->saveButton()->props().enabled; }
    template <typename W>
    W *waitDialog()
    {
        W *found = nullptr;
        // The lambda stores the dialog it finds, and the result of the wait is ignored: after five
        // seconds without a match the function returns null, which callers have to check.
        waitUntil([&] { return (found = dialogContent<W>()) != nullptr; }, 5s);
        return found;
    }
    // Picks in the field's own dialog, then closes it with that answer.
    void pickInCalendar(const std::function<QVariant(QWidget *)> &answer)
    {
        tap(exporting()->calendar()->field());
        // This local hides the page path of the same name declared above.
        DialogRoute *route = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (route = openDialog()) != nullptr; }, 5s));
        // The field is highlighted while its dialog is open, so this has to be checked before the
        // route is closed.
        EXPECT_TRUE(exporting()->calendar()->isHighlighted());
        route->close(answer(route->content()));
        pumpEvents(30ms);
    }
    void pickTime(QTime time)
    {
        tap(exporting()->timePicker()->field());
        TimePickerCore *dial = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dial = dialogContent<TimePickerCore>()) != nullptr; }, 5s));
        DialogRoute::of(dial)->close(time);
        // The answer reaches the form through the event loop, so events are pumped before the
        // caller reads the field.
        pumpEvents(30ms);
    }
    // A missing key gives nullopt, which lets a test tell "nothing was stored" from a stored text.
    std::optional<QString> storedText(const QString &key)
    {
        const auto value = stored(key, QMetaType::fromType<QString>());
        return value ? std::optional(value->toString()) : std::nullopt;
    }
    // Writes the record and the on/off flag separately, as they are stored under two keys. Call it
    // before open(), so that the page finds both when it loads.
    void seedRecording(const StatusRecordingModel &model, bool enabled)
    {
        seed(StorageKeys::statusRecording, model.toJson());
        seed(StorageKeys::isDataRecordingEnabled, enabled);
    }

    UpsHistoryManagementPage *page = nullptr;
};

} // namespace

TEST_F(HistoryPageTest, TheRecordingTabShowsItsChoicesTheEstimateAndTheStoredSize)
{
    insertRows(100);
    open();
    DataRecordingComponent *tab = recording();
    // Nothing stored: off, empty, disabled; one day at a minute by default.
    EXPECT_FALSE(tab->switchCore()->props().value);
    for (SelectCore *s : {tab->intervalSelect(), tab->periodSelect(), tab->frequencySelect()}) {
        EXPECT_FALSE(s->isEnabled());
        EXPECT_TRUE(s->text().isEmpty());
    }
    // One day at a reading a minute is 1440 rows; at 38 bytes each that makes 54720 bytes, and
    // divided by 1024 this is 53.4 KB.
    EXPECT_EQ(bold(tab->estimateLine()), "53.4 KB");
    // The history kept meanwhile (one day at a minute) is counted all the same.
    EXPECT_EQ(bold(tab->currentLine()), convertBytes(rows() * 38));
    EXPECT_NE(bold(tab->currentLine()), "0");
    EXPECT_FALSE(saveEnabled(tab->actions()));
    EXPECT_EQ(tab->note()->message(), "Se a gravação personalizada não for ativada, o sistema usará o período padrão "
                                      "de gravação de dados de 1 dia, com uma frequência de 1 minuto.");

    toggle(tab->switchCore());
    ASSERT_TRUE(waitUntil([&] { return tab->intervalSelect()->isEnabled(); }));
    // Switching on replaces the default estimate with that of the form, which is still empty and
    // so comes to zero.
    EXPECT_EQ(bold(tab->estimateLine()), "0.0 KB");
    EXPECT_TRUE(tab->periodSelect()->props().items.empty()) << "no counts before a unit";
    // The unit through the select's own list.
    click(tab->intervalSelect()->field()->editor());
    QWidget *list = nullptr;
    // The list needs its height before childAt() can find a row. At 150 pixels it has room for the
    // second row, taken here to lie between 50 and 100.
    ASSERT_TRUE(waitUntil([&] { return (list = tab->intervalSelect()->listWidget()) && list->height() >= 150; }));
    const QPoint second(20, 50 + 25);
    QWidget *row = list->childAt(second);
    ASSERT_NE(row, nullptr);
    // childAt() returns the innermost widget at that point, so the position is translated from the
    // list's coordinates into that widget's own.
    click(row, row->mapFrom(list, second));
    pumpEvents(30ms);
    EXPECT_EQ(tab->intervalSelect()->text(), "Semana");
    QStringList counts;
    for (const auto &item : tab->periodSelect()->props().items)
        counts << item.label;
    EXPECT_EQ(counts, (QStringList{"1 Semana", "2 Semanas", "3 Semanas"}));
    choose(tab->periodSelect(), "2 Semanas");
    // Unit and count are not enough: "Salvar" stays disabled until the frequency is chosen too.
    EXPECT_FALSE(saveEnabled(tab->actions()));
    choose(tab->frequencySelect(), "60 segundos");
    // Two weeks at a reading a minute are 14 × 1440 = 20160 rows, or 766080 bytes at 38 each,
    // which is 748.1 KB.
    EXPECT_EQ(bold(tab->estimateLine()), "748.1 KB");
    EXPECT_TRUE(saveEnabled(tab->actions()));

    // Another unit empties the count.
    choose(tab->intervalSelect(), "Mês");
    EXPECT_TRUE(tab->periodSelect()->text().isEmpty());
    EXPECT_EQ(bold(tab->estimateLine()), "0.0 KB");
    EXPECT_FALSE(saveEnabled(tab->actions()));
    choose(tab->periodSelect(), "6 Meses (Semestral)");
    choose(tab->frequencySelect(), "1 segundo");
    // A month is reckoned as 30 days: 180 days of 86400 readings are 15552000 rows, times 38 bytes
    // gives 590976000, or 563.6 MB.
    EXPECT_EQ(bold(tab->estimateLine()), "563.6 MB");

    tap(tab->actions()->saveButton());
    ASSERT_TRUE(toastSaid(kHistorySettingsSaved));
    // The stored history as the database counts it, at 38 bytes a row.
    const qint64 counted = rows() * 38;
    EXPECT_EQ(bold(recording()->currentLine()), convertBytes(counted));
    EXPECT_EQ(storedText(StorageKeys::statusRecording), (StatusRecordingModel{RecordingInterval::month, 6, 1, {}}).toJson());
    EXPECT_EQ(stored(StorageKeys::isDataRecordingEnabled, QMetaType::fromType<bool>()), QVariant(true));
    // The extra wait gives a repeated toast time to show up; one save must be announced once.
    pumpEvents(300ms);
    EXPECT_EQ(toasts->messages.count(kHistorySettingsSaved), 1);

    // "Limpar" empties the form, not the store, nor the size shown.
    tap(recording()->actions()->cleanButton());
    EXPECT_TRUE(recording()->intervalSelect()->text().isEmpty());
    EXPECT_EQ(bold(recording()->currentLine()), convertBytes(counted));
    EXPECT_FALSE(saveEnabled(recording()->actions()));
    EXPECT_TRUE(storedText(StorageKeys::statusRecording).has_value());
}

TEST_F(HistoryPageTest, ClearingTheHistoryAsksFirstAndCancellingShowsTheStoredRecordAgain)
{
    insertRows(5);
    seedRecording(weekTwo, true);
    open();
    // An unsaved change, made so that the return of "Semana" after "Cancelar" proves that the form
    // was filled again from the store.
    choose(recording()->intervalSelect(), "Dia");
    tap(recording()->cleanDataButton());
    auto *question = waitDialog<ClearDataDialogWidget>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->popup()->titleLabel()->text(), "Atenção!");
    pressInDialog(question->popup()->secondaryButton()); // "Cancelar"
    EXPECT_TRUE(waitUntil([&] { return recording()->intervalSelect()->text() == "Semana"; }));
    EXPECT_EQ(insertedRows(), 5);
    ASSERT_TRUE(dialogsGone());

    tap(recording()->cleanDataButton());
    question = waitDialog<ClearDataDialogWidget>();
    ASSERT_NE(question, nullptr);
    pressInDialog(question->popup()->primaryButton()); // "Limpar"
    ASSERT_TRUE(toastSaid("Os dados do histórico do UPS foram apagados com sucesso!"));
    ASSERT_TRUE(dialogsGone());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(bold(recording()->currentLine()), "0.0 KB");

    // The history is empty by now, and clearing an empty history is answered with the error toast,
    // not with the success one.
    tap(recording()->cleanDataButton());
    question = waitDialog<ClearDataDialogWidget>();
    ASSERT_NE(question, nullptr);
    pressInDialog(question->popup()->primaryButton());
    EXPECT_TRUE(toastSaid("Erro ao limpar dados, por favor tente novamente."));
}

TEST_F(HistoryPageTest, TheWarningsThreeAnswersAndTheFreeSpaceWarning)
{
    insertRows(30);
    seedRecording(weekTwo, true);
    open();
    QTemporaryDir out;
    // Three days against the stored two weeks. The frequency stays at 10 because the steps below
    // do not touch it and a change of unit leaves it as it was.
    const StatusRecordingModel shorter{RecordingInterval::day, 3, 10, std::nullopt};
    const auto chooseShorter = [&] {
        // The unit has to come first, since changing it empties the count.
        choose(recording()->intervalSelect(), "Dia");
        choose(recording()->periodSelect(), "3 Dias");
        tap(recording()->actions()->saveButton());
    };

    // "Cancelar": nothing stored, the choice stays in the form.
    chooseShorter();
    SaveFeedback *warning = waitDialog<SaveFeedback>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->titleLabel()->text(), "Atenção: As alterações podem causar perda de dados!");
    // Neither a format nor a folder has been chosen yet, and the export needs both.
    EXPECT_FALSE(warning->exportButton()->props().enabled);
    pressInDialog(warning->cancelButton());
    EXPECT_TRUE(dialogsGone());
    EXPECT_EQ(recording()->periodSelect()->text(), "3 Dias");
    EXPECT_EQ(storedText(StorageKeys::statusRecording), weekTwo.toJson());

    // "Exportar e Salvar": a format alone is not enough; a folder that cannot
    // take the file stores nothing; a good one exports, then stores.
    tap(recording()->actions()->saveButton());
    warning = waitDialog<SaveFeedback>();
    ASSERT_NE(warning, nullptr);
    choose(warning->formatSelect(), "CSV");
    EXPECT_FALSE(warning->exportButton()->props().enabled);
    // This directory exists, so it passes the check for a missing folder, but no file can be
    // created in it. The failure therefore comes from the export itself.
    folders->answer = QStringLiteral("/proc");
    tap(warning->folderField());
    EXPECT_EQ(folders->asked.value(0), "Exportar para...");
    EXPECT_EQ(warning->folderField()->text(), "/proc");
    ASSERT_TRUE(warning->exportButton()->props().enabled);
    pressInDialog(warning->exportButton());
    EXPECT_TRUE(waitUntil([&] { return !dialogContent<SaveFeedback>(); }));
    // The export's failure is the app-wide dialog's to tell.
    EXPECT_TRUE(waitUntil([&] {
        auto *popup = dialogContent<PopupCore>();
        return popup && popup->titleLabel()->text() == "Falha na exportação de dados!";
    }));
    // A save that wrongly followed the failed export would arrive late; the pause lets it show
    // before the store and the toasts are checked.
    pumpEvents(300ms);
    EXPECT_EQ(storedText(StorageKeys::statusRecording), weekTwo.toJson());
    EXPECT_FALSE(toasts->messages.contains(kHistorySettingsSaved));
    closeDialogs(DialogHost::of(page));
    ASSERT_TRUE(dialogsGone());

    tap(recording()->actions()->saveButton());
    warning = waitDialog<SaveFeedback>();
    ASSERT_NE(warning, nullptr);
    choose(warning->formatSelect(), "CSV");
    folders->answer = out.path();
    tap(warning->folderField());
    tap(warning->exportButton());
    ASSERT_TRUE(toastSaid(kHistorySettingsSaved));
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("historico*.csv")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Six digits for day, month and year, then four for hour and minute, for example
    // historico030325_1000.csv.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^historico\\d{6}_\\d{4}\\.csv$")).match(files.first()).hasMatch());
    EXPECT_EQ(storedText(StorageKeys::statusRecording), shorter.toJson());

    // "Apenas Salvar" on a switch-off: recording goes off.
    closeDialogs(DialogHost::of(page));
    ASSERT_TRUE(dialogsGone());
    // Switching off brings up the warning at once, without a tap on "Salvar".
    toggle(recording()->switchCore());
    warning = waitDialog<SaveFeedback>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(recording()->switchCore()->props().value) << "the switch waits for the answer";
    pressInDialog(warning->saveButton());
    EXPECT_TRUE(waitUntil([&] { return !recording()->switchCore()->props().value; }));
    ASSERT_TRUE(dialogsGone());
    EXPECT_EQ(stored(StorageKeys::isDataRecordingEnabled, QMetaType::fromType<bool>()), QVariant(false));
    // The form's record brings no size: the one counted stays shown.
    EXPECT_NE(bold(recording()->currentLine()), "0");
    EXPECT_NE(bold(recording()->currentLine()), "0.0 KB");

    // Too little room: "Reconfigurar" closes and nothing is stored.
    toggle(recording()->switchCore());
    ASSERT_TRUE(waitUntil([&] { return recording()->switchCore()->props().value; }));
    choose(recording()->intervalSelect(), "Ano");
    choose(recording()->periodSelect(), "5 Anos");
    choose(recording()->frequencySelect(), "1 segundo");
    // Exactly what the choice needs: 5 years of 365 days are 157680000 seconds, and one 38-byte
    // row a second makes 5991840000 bytes. Free space equal to the estimate thus counts as too
    // little.
    freeSpace->bytes = qint64(5991840000);
    tap(recording()->actions()->saveButton());
    warning = waitDialog<SaveFeedback>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->titleLabel()->text(), "Memória insuficiente");
    // In this form of the warning the export controls do not exist, so their getters return null
    // and must not be used unchecked.
    EXPECT_EQ(warning->exportButton(), nullptr);
    EXPECT_EQ(warning->folderField(), nullptr);
    // The same button that saves in the other warning here just closes the dialog, under another
    // label.
    EXPECT_EQ(warning->saveButton()->props().label, "Reconfigurar");
    pressInDialog(warning->saveButton());
    EXPECT_TRUE(dialogsGone());
    EXPECT_EQ(storedText(StorageKeys::statusRecording), shorter.toJson());

    // Free space that cannot be read: the save fails aloud.
    freeSpace->bytes.reset();
    tap(recording()->actions()->saveButton());
    EXPECT_TRUE(toastSaid("Erro ao salvar as configurações, por favor tente novamente."));
    EXPECT_EQ(storedText(StorageKeys::statusRecording), shorter.toJson());
}

TEST_F(HistoryPageTest, ExportAndSaveChecksTheFolderAndSaysWhenTheSettingsWereNotSaved)
{
    insertRows(10);
    seedRecording(weekTwo, true);
    open();
    QTemporaryDir out;
    // A path inside a new temporary directory: the parent exists, and this name in it surely does
    // not.
    const QString missing = out.filePath(QStringLiteral("nao_existe"));
    // The warning stops a shorter retention and a switch-off alike.
    struct Case {
        const char *name;
        std::function<void()> ask;
    };
    // Both cases start from the same store, two weeks with recording on. This works because the
    // failed export at the end of a pass leaves the record and the flag unchanged.
    const QList<Case> cases{
        {"a shorter retention",
         [&] {
             choose(recording()->intervalSelect(), "Dia");
             choose(recording()->periodSelect(), "3 Dias");
             tap(recording()->actions()->saveButton());
         }},
        {"switching recording off", [&] { toggle(recording()->switchCore()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();
        // QPointer turns null when the dialog is deleted, so the check after the press can tell
        // whether it survived instead of reading a dangling pointer.
        QPointer<SaveFeedback> warning = waitDialog<SaveFeedback>();
        ASSERT_TRUE(warning);
        choose(warning->formatSelect(), "CSV");

        // Typed by hand, a folder that is not there is refused under the
        // field, as on the export tab: the dialog stays, nothing is exported.
        typeText(warning->folderField()->editor(), missing);
        // The button asks just for a filled-in format and folder; whether the folder exists is
        // checked when it is pressed.
        ASSERT_TRUE(warning->exportButton()->props().enabled);
        pressInDialog(warning->exportButton());
        pumpEvents(300ms);
        ASSERT_TRUE(warning);
        ASSERT_EQ(dialogContent<SaveFeedback>(), warning.data());
        EXPECT_EQ(warning->folderField()->errorText(), ExistingFolder::kNoFolder);
        // The refused path must not have been created on the way either.
        EXPECT_FALSE(QFileInfo::exists(missing));

        // A folder chosen in the chooser takes the error away.
        folders->answer = QStringLiteral("/proc");
        tap(warning->folderField());
        ASSERT_EQ(warning->folderField()->text(), "/proc");
        EXPECT_FALSE(warning->folderField()->errorText().has_value());

        // A folder that is there but takes no file: the export fails, and
        // the tab says that nothing was saved.
        pressInDialog(warning->exportButton());
        EXPECT_TRUE(waitUntil([&] { return !dialogContent<SaveFeedback>(); }));
        EXPECT_TRUE(waitUntil([&] { return dialogTitled("Falha na exportação de dados!") != nullptr; }));
        // Two things are told separately: the dialog reports the failed export, and this toast
        // reports that the settings were not saved.
        EXPECT_TRUE(toastSaid(UpsHistoryManagementBloc::kSaveError));
        EXPECT_FALSE(toasts->messages.contains(kHistorySettingsSaved));
        EXPECT_EQ(storedText(StorageKeys::statusRecording), weekTwo.toJson());
        EXPECT_EQ(stored(StorageKeys::isDataRecordingEnabled, QMetaType::fromType<bool>()), QVariant(true));
        EXPECT_TRUE(recording()->switchCore()->props().value);
        closeDialogs(DialogHost::of(page));
        ASSERT_TRUE(dialogsGone());
        // Otherwise the error toast from this pass would still be in the list and could satisfy
        // the check in the next one.
        toasts->messages.clear();
    }
}

TEST_F(HistoryPageTest, TheExportTabsFolderErrorGoesOnceAFolderIsChosen)
{
    open();
    showExportTab();
    DataExportComponent *tab = exporting();
    toggle(tab->switchCore());
    ASSERT_TRUE(waitUntil([&] { return tab->folderField()->isEnabled(); }));
    QTemporaryDir out;
    typeText(tab->folderField()->editor(), out.filePath(QStringLiteral("nao_existe")));
    choose(tab->formatSelect(), "PDF");
    choose(tab->frequencySelect(), "Mensalmente");
    pickInCalendar([](QWidget *) { return QVariant(QDate(2099, 1, 1)); });
    pickTime(QTime(8, 0));
    tap(tab->actions()->saveButton());
    // The rest of the form is complete, so the save gets as far as the folder, and the error
    // appears under that field.
    ASSERT_EQ(tab->folderField()->errorText(), DataExportComponent::kNoFolder);

    folders->answer = out.path();
    tap(tab->folderField());
    ASSERT_EQ(tab->folderField()->text(), out.path());
    EXPECT_FALSE(tab->folderField()->errorText().has_value());
    tap(tab->actions()->saveButton());
    EXPECT_TRUE(toastSaid(kHistorySettingsSaved));

    // Typed again, wrong then right: the error follows the text.
    tap(tab->actions()->cleanButton());
    typeText(tab->folderField()->editor(), out.filePath(QStringLiteral("outra")));
    choose(tab->formatSelect(), "PDF");
    choose(tab->frequencySelect(), "Diariamente");
    pickTime(QTime(8, 0));
    tap(tab->actions()->saveButton());
    ASSERT_EQ(tab->folderField()->errorText(), DataExportComponent::kNoFolder);
    typeText(tab->folderField()->editor(), out.path());
    // No second save is needed: editing the text is enough to take the error away.
    EXPECT_FALSE(tab->folderField()->errorText().has_value());
}

TEST_F(HistoryPageTest, TheNextExportLineShowsTheDateTheCoreWillUse)
{
    open();
    struct Case {
        const char *name;
        QDateTime now;
        const char *frequency;
        // Takes the test as a parameter so that the table can be built from free lambdas. It stays
        // empty for daily exports, whose calendar field is disabled.
        std::function<void(HistoryPageTest &)> pickDate;
        QTime time;
        const char *shown;
    };
    // The index counts from Sunday as 0, so 1 is Monday. The returned function opens the calendar,
    // selects that day and closes the dialog with the picker's own result.
    const auto weekday = [](int index) {
        return [index](HistoryPageTest &t) {
            t.pickInCalendar([index](QWidget *content) {
                auto *picker = qobject_cast<WeekdayPickerCore *>(content);
                EXPECT_NE(picker, nullptr);
                picker->select(index);
                return QVariant(picker->result());
            });
        };
    };
    const auto date = [](QDate day) {
        return [day](HistoryPageTest &t) {
            t.pickInCalendar([day](QWidget *content) {
                EXPECT_NE(qobject_cast<DatePickerCore *>(content), nullptr);
                return QVariant(day);
            });
        };
    };
    // Thirty seconds past the minute, so that 10:00 on this very day is already gone and a weekly
    // export on Monday moves on to the 10th.
    const QDateTime monday(QDate(2025, 3, 3), QTime(10, 0, 30));
    // A day the month lacks falls back to its last day: the 31st seen from 15 February 2024 gives
    // the 29th. The fallback does not stick, as the count starts from the chosen date: 31 March
    // seen from 2 May gives 31 May, although April has only 30 days. In the same way 29 February
    // becomes the 28th in 2026 and is the 29th again in 2028.
    const QList<Case> cases{
        {"daily, a time already past today", monday, "Diariamente", {}, QTime(8, 0), "04/03/2025 08:00"},
        {"daily, a time still ahead", monday, "Diariamente", {}, QTime(18, 45), "03/03/2025 18:45"},
        {"weekly on Sunday", monday, "Semanalmente", weekday(0), QTime(8, 0), "09/03/2025 08:00"},
        {"weekly on today's day, its minute gone", monday, "Semanalmente", weekday(1), QTime(10, 0),
         "10/03/2025 10:00"},
        {"monthly on the 31st", QDateTime(QDate(2024, 2, 15), QTime(12, 0)), "Mensalmente", date(QDate(2024, 1, 31)),
         QTime(10, 0), "29/02/2024 10:00"},
        {"monthly on the 31st, two months back", QDateTime(QDate(2024, 5, 2), QTime(9, 0)), "Mensalmente",
         date(QDate(2024, 3, 31)), QTime(10, 0), "31/05/2024 10:00"},
        {"yearly on 29 February", QDateTime(QDate(2025, 3, 1), QTime(9, 0)), "Anualmente", date(QDate(2024, 2, 29)),
         QTime(10, 0), "28/02/2026 10:00"},
        {"yearly on 29 February, back in a leap year", QDateTime(QDate(2027, 3, 1), QTime(9, 0)), "Anualmente",
         date(QDate(2024, 2, 29)), QTime(10, 0), "29/02/2028 10:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh export tab on that clock.
        page->changePage(0);
        ASSERT_TRUE(waitUntil([&] { return recording() && recording()->isBuilt(); }));
        // The clock captures its own copy of the time, so it stays valid on the page after this
        // pass of the loop.
        const QDateTime now = c.now;
        showExportTab([now] { return now; });
        DataExportComponent *tab = exporting();
        EXPECT_EQ(bold(tab->nextExportLine()), "00/00/0000 00:00");
        EXPECT_TRUE(tab->nextExportLine()->props().dimmed);
        toggle(tab->switchCore());
        ASSERT_TRUE(waitUntil([&] { return tab->frequencySelect()->isEnabled(); }));
        // The frequency goes first because changing it empties the date; the day and then the time
        // are filled in afterwards.
        choose(tab->frequencySelect(), QString::fromUtf8(c.frequency));
        const bool daily = QString::fromUtf8(c.frequency) == "Diariamente";
        EXPECT_EQ(tab->calendar()->field()->isEnabled(), !daily);
        EXPECT_EQ(tab->calendar()->field()->props().label,
                  QString::fromUtf8(c.frequency) == "Semanalmente" ? "Selecione um dia da semana" : "Selecione uma Data");
        // Calling an empty std::function would throw, hence the test for the daily cases.
        if (c.pickDate)
            c.pickDate(*this);
        pickTime(c.time);
        EXPECT_EQ(tab->timePicker()->text(), c.time.toString("HH:mm"));
        EXPECT_EQ(bold(tab->nextExportLine()), QString::fromLatin1(c.shown));
        EXPECT_FALSE(tab->nextExportLine()->props().dimmed);
        // What "Salvar" stores is the date as chosen, on a whole minute.
        const std::optional<QDateTime> chosen = tab->formRecord().exportingDate;
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->time().second(), 0);
        EXPECT_EQ(chosen->time().msec(), 0);
    }
    // A weekday shows its name.
    EXPECT_EQ(CalendarPicker::textFor(QDateTime(QDate(2025, 3, 9), QTime(8, 0)), true), "Domingo");
}

TEST_F(HistoryPageTest, TheExportTabsFieldsValidatorAndSaveAndTheToastOnlyWhileItIsShown)
{
    open();
    showExportTab();
    DataExportComponent *tab = exporting();
    // Nothing stored: off, empty, disabled.
    EXPECT_FALSE(tab->switchCore()->props().value);
    EXPECT_FALSE(tab->folderField()->isEnabled());
    EXPECT_FALSE(tab->formatSelect()->isEnabled());
    EXPECT_FALSE(tab->frequencySelect()->isEnabled());
    EXPECT_FALSE(tab->calendar()->field()->isEnabled());
    EXPECT_FALSE(tab->timePicker()->field()->isEnabled());
    EXPECT_FALSE(saveEnabled(tab->actions()));
    EXPECT_EQ(tab->folderField()->props().hint, QStringLiteral("C: > Este Computador > Pasta "));

    toggle(tab->switchCore());
    ASSERT_TRUE(waitUntil([&] { return tab->folderField()->isEnabled(); }));
    QTemporaryDir out;
    // A folder typed by hand enables "Salvar" like a chosen one, but must exist.
    tab->folderField()->setText(out.filePath(QStringLiteral("nao_existe")));
    choose(tab->formatSelect(), "XLSX");
    choose(tab->frequencySelect(), "Diariamente");
    // A daily export needs no calendar day but still needs a time, so the form is not complete
    // yet.
    EXPECT_FALSE(saveEnabled(tab->actions()));
    pickTime(QTime(8, 0));
    EXPECT_TRUE(saveEnabled(tab->actions()));
    tap(tab->actions()->saveButton());
    EXPECT_EQ(tab->folderField()->errorText(), DataExportComponent::kNoFolder);
    pumpEvents(200ms);
    // Nothing was stored before this test saved, so a missing key proves that the refused save
    // wrote nothing.
    EXPECT_FALSE(storedText(StorageKeys::statusExporting).has_value());

    // Changing the frequency empties the date.
    choose(tab->frequencySelect(), "Semanalmente");
    // Date and time are held as one value, so the time field is emptied along with the day.
    EXPECT_TRUE(tab->timePicker()->text().isEmpty());
    EXPECT_FALSE(saveEnabled(tab->actions()));
    // A first export far ahead: the core has nothing to export at once.
    choose(tab->frequencySelect(), "Mensalmente");
    pickInCalendar([](QWidget *) { return QVariant(QDate(2099, 1, 1)); });
    pickTime(QTime(8, 0));
    tab->folderField()->setText(out.path());
    tap(tab->actions()->saveButton());
    ASSERT_TRUE(toastSaid(kHistorySettingsSaved));
    const auto record = StatusExportingModel::fromJson(storedText(StorageKeys::statusExporting).value_or(QString()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->exportingPath, out.path());
    EXPECT_EQ(record->exportType, ExportType::xlsx);
    EXPECT_EQ(record->exportingFrequency, ExportingFrequency::monthly);
    // The day from the calendar dialog and the time from the time dialog end up in one stored
    // value.
    EXPECT_EQ(record->exportingDate, QDateTime(QDate(2099, 1, 1), QTime(8, 0)));
    EXPECT_EQ(stored(StorageKeys::isAutomaticExportEnabled, QMetaType::fromType<bool>()), QVariant(true));

    // Switching off asks first; "Cancelar" leaves it on.
    toggle(tab->switchCore());
    auto *question = waitDialog<PopupCore>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "Deseja desabilitar a funcionalidade?");
    tap(question->secondaryButton());
    EXPECT_TRUE(waitUntil([&] { return !openDialog(); }));
    EXPECT_TRUE(tab->switchCore()->props().value);

    // A save that ends while the other tab is shown shows no toast.
    page->changePage(0);
    ASSERT_TRUE(waitUntil([&] { return recording() && recording()->isBuilt(); }));
    const int before = toasts->messages.count(kHistorySettingsSaved);
    // The event goes straight to the bloc because the export form is not on screen now. It carries
    // the record already stored, so the settings keep their value.
    page->bloc()->add<SaveUpsExportingSettingsEvent>(*record);
    pumpEvents(400ms);
    toasts->sample();
    EXPECT_EQ(toasts->messages.count(kHistorySettingsSaved), before);
}

TEST_F(HistoryPageTest, LeavingThePageClosesItsDialogsAndAnswersAfterwardsChangeNothing)
{
    seedRecording(weekTwo, true);
    open();
    choose(recording()->intervalSelect(), "Dia");
    choose(recording()->periodSelect(), "1 Dia");
    tap(recording()->actions()->saveButton());
    // The page and its dialog may be deleted during the navigation, so the dialog and its route
    // are held by pointers that turn null.
    QPointer<SaveFeedback> warning = waitDialog<SaveFeedback>();
    ASSERT_TRUE(warning);
    QPointer<DialogRoute> route = DialogRoute::of(warning);
    // A weak pointer, since a shared one held here would keep the bloc alive and could hide that
    // the page did not let go of it.
    std::weak_ptr<UpsHistoryManagementBloc> holder = page->bloc();
    router->navigate(QStringLiteral("/"));
    // Either outcome counts: the route may be deleted already or merely closed.
    EXPECT_TRUE(waitUntil([&] { return !route || route->isClosed(); }));
    EXPECT_TRUE(waitUntil([&] { return holder.expired() || holder.lock()->isClosed(); }));
    pumpEvents(200ms);
    EXPECT_EQ(storedText(StorageKeys::statusRecording), weekTwo.toJson());
}

// Needs no core or store, so it does without the fixture and builds a bare host for each width.
// The pair 1919 and 1920 pins the upper limit to the pixel, while 1000 and 1024 lie on either side
// of the lower one.
TEST(HistoryPageWidths, TheCardFollowsTheWidthClass)
{
    for (auto [width, card] : {std::pair{1000, 672}, std::pair{1024, 816}, std::pair{1919, 816}, std::pair{1920, 950}}) {
        KitHost host(width);
        EXPECT_EQ(UpsHistoryManagementPage::cardWidth(widthTierOf(host.page())), card) << width;
    }
}
