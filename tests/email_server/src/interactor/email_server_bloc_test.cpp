/*
 * Drives the state holder of the e-mail settings with events and checks both the states it emits
 * and what ends up in storage. Real load and save logic runs over scripted storages and a scripted
 * test mail, which can fail on demand or hold their answer back. The usual path is: fill the
 * storages, call start(), send an event, then look at the last state. Two stores are involved, one
 * for the server record and one for the on/off flag and the chosen alerts, and several tests make
 * just one of them fail.
 */
#include "email_server/src/interactor/email_server_bloc.h"

#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "email_server/src/data/services/load_email_alerts_service_impl.h"
#include "email_server/src/data/services/load_email_server_settings_service_impl.h"
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"
#include "email_server/src/interactor/services/test_email_server_connection_service.h"
#include "support/email_server_fixture.h"
#include "support/wait_until.h"

#include <QCoroSignal>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The storages outlive the holder, so a test can drop the holder and call start() again to see
// what a fresh one makes of the same stored data.
struct BlocFixture : ::testing::Test {
    std::shared_ptr<ScriptedStorage> prefs = std::make_shared<ScriptedStorage>();
    std::shared_ptr<ScriptedStorage> secure = std::make_shared<ScriptedStorage>();
    std::shared_ptr<ScriptedTestMail> testMail = std::make_shared<ScriptedTestMail>();
    std::shared_ptr<EmailAlertsEnabledStateService> enabled;
    std::shared_ptr<EmailServerBloc> bloc;
    QList<std::shared_ptr<const EmailServerState>> states;

    // Whatever should already be stored has to be put there before this call. The flag service
    // answers with an empty optional until it knows the stored flag, so the holder is not built
    // before that. The ASSERT inside leaves start() and not the calling test.
    void start()
    {
        enabled = std::make_shared<EmailAlertsEnabledStateService>(prefs);
        ASSERT_TRUE(waitUntil([&] { return enabled->isEnabled().has_value(); }));
        bloc = makeEmailServerBloc(prefs, secure, testMail, enabled);
        // Connected after construction, so the holder's initial state is not in the list. The list
        // keeps each state alive through a shared pointer, in the order of emission.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.append(bloc->state()); });
    }

    void storeRecord(const EmailServerModel &model = record()) { storeEmailServerRecord(*secure, model); }

    // Clears the list first, so the states seen afterwards come from this event and not from an
    // earlier one. Processing the event loop once is enough for handlers whose storage answers at
    // once; held answers need release() and a further wait.
    template <typename E, typename... Args>
    void send(Args &&...args)
    {
        states.clear();
        bloc->add<E>(std::forward<Args>(args)...);
        QCoreApplication::processEvents();
    }

    // Null when nothing was emitted or when the last state is of another type, so one ASSERT
    // covers both. The result points into the states list, which the next send() clears: read it
    // before sending again.
    template <typename S>
    const S *last() const
    {
        return states.isEmpty() ? nullptr : dynamic_cast<const S *>(states.last().get());
    }

    // Tells three situations apart: no flag stored, stored as true, stored as false. In the tests
    // EXPECT_FALSE(storedFlag()) therefore means that nothing is stored, while a stored false is
    // checked by comparing with false.
    std::optional<bool> storedFlag() const
    {
        const QVariant value = prefs->value(QString(StorageKeys::emailAlertsEnabled));
        return value.isValid() ? std::optional<bool>(value.toBool()) : std::nullopt;
    }
};

} // namespace

TEST_F(BlocFixture, NothingStoredShowsAnEmptyFormWithTheSwitchOff)
{
    start();
    EXPECT_TRUE(bloc->stateIs<InitialEmailServerSettingsState>());
    send<LoadEmailServerSettingsEvent>();
    const auto *state = last<EmailServerSettingsSuccessState>();
    ASSERT_TRUE(state);
    // Zero stands for a port not yet entered.
    EXPECT_EQ(state->model.port, 0);
    EXPECT_TRUE(state->model.recipients.isEmpty());
    EXPECT_FALSE(state->isEnabled);
    EXPECT_FALSE(state->hasSavedSettings);
}

TEST_F(BlocFixture, FirstSetupStoresOnlyOnSaveAndMovesToTheAlertStep)
{
    start();
    send<LoadEmailServerSettingsEvent>();
    send<EnableEvent>();
    ASSERT_TRUE(last<EmailServerSettingsSuccessState>());
    EXPECT_TRUE(last<EmailServerSettingsSuccessState>()->isEnabled);
    EXPECT_FALSE(storedFlag()); // nothing stored yet

    // The test mail uses the typed values and stores nothing.
    send<TestEmailServerConnectionEvent>(record());
    // First the sending state, then the result, both of the same type and told apart by their
    // status.
    ASSERT_EQ(states.size(), 2);
    const auto *done = last<TestingEmailServerState>();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, EmailServerTestStatus::success);
    EXPECT_EQ(done->title, "E-mail teste enviado com sucesso!");
    EXPECT_EQ(testMail->sent.value(0).server, "smtp.my-company.com");
    // A successful test is no save: the record is still missing and the holder does not claim to
    // have one.
    EXPECT_FALSE(secure->contains(QString(StorageKeys::emailServer)));
    EXPECT_FALSE(bloc->hasSavedSettings());
    send<ClearStepOneEvent>();
    EXPECT_TRUE(last<EmailServerSettingsSuccessState>()->isEnabled);

    send<SaveEmailServerSettingsEvent>(record());
    // A saving state comes first, then the alert step. The form is left only after both the record
    // and the flag are written.
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(dynamic_cast<const SaveEmailServerSettings *>(states[0].get()));
    const auto *alerts = last<InitialAlertsState>();
    ASSERT_TRUE(alerts);
    EXPECT_EQ(alerts->step, 1);
    EXPECT_TRUE(alerts->hasSavedSettings && alerts->isEnabled);
    EXPECT_EQ(storedFlag(), true);
    // Pins the exact stored text: one compact JSON object with its keys in alphabetical order, the
    // port as a number and the recipients as an array. Records already stored in this form have to
    // stay readable, so a change here needs care.
    EXPECT_EQ(secure->value(QString(StorageKeys::emailServer)).toString(),
              "{\"password\":\"pw\",\"port\":587,\"recipients\":[\"bia@my-company.com\"],\"server\":"
              "\"smtp.my-company.com\",\"ssl\":false,\"username\":\"ana@my-company.com\"}");
}

TEST_F(BlocFixture, AFirstSaveWhoseFlagWriteFailsLeavesTheFlagToTheNextSave)
{
    start();
    send<LoadEmailServerSettingsEvent>();
    send<EnableEvent>();
    // Just the flag's store fails, the record's store works. The save ends half done, with the
    // record written and the flag missing.
    prefs->failWrites = true;
    send<SaveEmailServerSettingsEvent>(record());
    const auto *failed = last<EmailServerSettingsErrorState>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message, "Erro ao salvar as configurações, por favor, tente novamente.");
    EXPECT_EQ(failed->step, 0);
    EXPECT_FALSE(failed->hasSavedSettings);
    EXPECT_FALSE(bloc->hasSavedSettings());
    EXPECT_TRUE(secure->contains(QString(StorageKeys::emailServer))); // the record stays stored
    EXPECT_FALSE(storedFlag());

    // The retry writes the flag the first one could not: mails go out.
    prefs->failWrites = false;
    // A record is already stored at this point, so a save that wrote the flag only when no record
    // existed would leave the alerts off for good.
    send<SaveEmailServerSettingsEvent>(record());
    ASSERT_TRUE(last<InitialAlertsState>());
    EXPECT_EQ(storedFlag(), true);
    EXPECT_TRUE(bloc->hasSavedSettings());
}

TEST_F(BlocFixture, SwitchingOffAsksOnlyWhenARecordIsStored)
{
    start();
    send<EnableEvent>();
    // Nothing is stored, so there is nothing to lose and the switch goes off without a question.
    send<PreventiveDisableEvent>(0);
    ASSERT_TRUE(last<EmailServerSettingsSuccessState>());
    EXPECT_FALSE(last<EmailServerSettingsSuccessState>()->isEnabled);
    EXPECT_FALSE(storedFlag());

    storeRecord();
    prefs->put(QString(StorageKeys::emailAlertsEnabled), true);
    // The old holder is dropped so that the new one learns about the record and the flag from
    // storage.
    bloc.reset();
    start();
    send<LoadEmailServerSettingsEvent>();
    ASSERT_TRUE(last<EmailServerSettingsSuccessState>());
    EXPECT_TRUE(last<EmailServerSettingsSuccessState>()->isEnabled);
    send<ChangeStepEvent>(1);
    send<LoadEmailServerAlertsEvent>();
    send<PreventiveDisableEvent>(1);
    const auto *ask = last<PreventiveDisableAlertState>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->step, 1);
    EXPECT_EQ(storedFlag(), true); // nothing changes until confirmed

    // Stands for the confirmed question. It returns to step 0, stores false and empties the form,
    // while the record itself is kept.
    send<DisableEvent>();
    const auto *off = last<EmailServerSettingsSuccessState>();
    ASSERT_TRUE(off);
    EXPECT_EQ(off->step, 0);
    EXPECT_FALSE(off->isEnabled);
    EXPECT_TRUE(off->model.server.isEmpty());
    EXPECT_EQ(storedFlag(), false);
    EXPECT_TRUE(secure->contains(QString(StorageKeys::emailServer))); // the record stays

    // With a record present, switching on writes the flag at once and fills the form again. In the
    // first setup the same event stored nothing, because there was no record to mail with.
    send<EnableEvent>();
    const auto *on = last<EmailServerSettingsSuccessState>();
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->isEnabled);
    EXPECT_EQ(on->model.server, "smtp.my-company.com");
    EXPECT_EQ(storedFlag(), true);
}

TEST_F(BlocFixture, AfterACancelledConfirmationTheHolderStillHasItsRecordAndColumns)
{
    storeRecord();
    prefs->put(QString(StorageKeys::emailAlertsEnabled), true);
    start();
    send<LoadEmailServerSettingsEvent>();
    // Cancelling sends no event, so the holder's current state is still the question when the next
    // event comes. Handlers must therefore take the record and the columns from the holder itself
    // and not from the state they find.
    send<PreventiveDisableEvent>(0);
    ASSERT_TRUE(last<PreventiveDisableAlertState>());
    // Cancelled: the next save fails, and the form keeps what was typed.
    secure->failWrites = true;
    EmailServerModel typed = record();
    typed.server = "typed.example.com";
    send<SaveEmailServerSettingsEvent>(typed);
    const auto *failed = last<EmailServerSettingsErrorState>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message, "Erro ao salvar as configurações, por favor, tente novamente.");
    // The error state carries the typed server, not the stored one, so the user can retry without
    // typing it again.
    EXPECT_EQ(failed->model.server, "typed.example.com");
    EXPECT_EQ(failed->step, 0);

    // The same on the alert step: column events work on the holder's own columns.
    secure->failWrites = false;
    send<ChangeStepEvent>(1);
    send<LoadEmailServerAlertsEvent>();
    send<PreventiveDisableEvent>(1);
    // Slot 2 holds the battery alert. Moved to the selected column it keeps its index, which is
    // why it is looked up at 2 again below.
    send<ToggleAlertEvent>(2, true);
    const auto *changed = last<SuccessLoadingAlertsState>();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->columns.isAligned());
    EXPECT_EQ(changed->selectedAlerts()[2]->key(), "battery");
    send<SaveAlertsEvent>();
    ASSERT_TRUE(last<SuccessSavingAlertsState>());
    EXPECT_EQ(prefs->value("email_selected_alerts").toStringList(), QStringList{"battery"});
}

TEST_F(BlocFixture, UnreadableRecords)
{
    // The read succeeds but the text cannot be parsed. Further down the read itself fails; both
    // lead to the same message.
    secure->put(QString(StorageKeys::emailServer), QStringLiteral("{not json"));
    start();
    send<LoadEmailServerSettingsEvent>();
    const auto *error = last<EmailServerSettingsErrorState>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Erro ao carregar as configurações, por favor, tente novamente.");
    EXPECT_FALSE(error->hasSavedSettings);

    // Switching on while the record cannot be read says so, with the switch on.
    secure->failReads = true;
    send<EnableEvent>();
    const auto *onError = last<EmailServerSettingsErrorState>();
    ASSERT_TRUE(onError);
    // The switch shows what the user asked for even though the load failed.
    EXPECT_TRUE(onError->isEnabled);
    EXPECT_EQ(onError->message, "Erro ao carregar as configurações, por favor, tente novamente.");
}

TEST_F(BlocFixture, ColumnEventsWaitForTheFirstLoadAndStaleEventsChangeNothing)
{
    storeRecord();
    start();
    send<LoadEmailServerSettingsEvent>();
    send<EnableEvent>();
    // From here reads of the alert store stay unanswered, which keeps the first column load
    // pending while other events arrive.
    prefs->hold = true;
    send<ChangeStepEvent>(1);
    ASSERT_TRUE(last<InitialAlertsState>());
    send<LoadEmailServerAlertsEvent>();
    EXPECT_TRUE(states.isEmpty());
    // Before the load answers, nothing is touched.
    for (auto event : std::initializer_list<std::function<void()>>{
             [&] { send<ToggleAlertEvent>(0, true); }, [&] { send<SelectAllAlertsEvent>(); },
             [&] { send<ClearSelectedAlertsEvent>(); }, [&] { send<SaveAlertsEvent>(); },
             [&] { send<ToggleSubAlertEvent>(false, 0, 0); }}) {
        event();
        EXPECT_TRUE(states.isEmpty());
    }
    states.clear();
    prefs->hold = false;
    prefs->release();
    ASSERT_TRUE(waitUntil([&] { return last<SuccessLoadingAlertsState>() != nullptr; }));
    // The save sent during the wait must not have written empty columns over the stored choice.
    EXPECT_FALSE(prefs->contains("email_selected_alerts"));

    // A double click on an icon: the second toggle finds a placeholder.
    send<ToggleAlertEvent>(4, true);
    // The first toggle moves alert 4 across and leaves a placeholder in its old slot. The second
    // asks for the same move, finds the placeholder and emits nothing, so the alert does not jump
    // back.
    EXPECT_EQ(states.size(), 1);
    send<ToggleAlertEvent>(4, true);
    EXPECT_TRUE(states.isEmpty());
    // There are nine slots, 0 to 8, so 40 is out of range and has to be ignored, not used as an
    // index.
    send<ToggleSubAlertEvent>(true, 40, 0);
    EXPECT_TRUE(states.isEmpty());
    send<ChangeStepEvent>(1); // already there
    EXPECT_TRUE(states.isEmpty());

    // A load that answers after the user went back to step 0 is dropped.
    prefs->hold = true;
    send<ChangeStepEvent>(0);
    send<ChangeStepEvent>(1);
    send<LoadEmailServerAlertsEvent>();
    // The load asked for on step 1 is still pending when this returns to step 0. Its answer must
    // not bring the alert columns back over the form.
    send<ChangeStepEvent>(0);
    ASSERT_TRUE(last<InitialEmailServerSettingsState>());
    states.clear();
    prefs->hold = false;
    prefs->release();
    // Gives the late answer time to arrive; without it the empty list would prove nothing.
    pumpEvents(std::chrono::milliseconds(50));
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(bloc->state()->step, 0);
}

TEST_F(BlocFixture, AlertLoadAndSaveFailures)
{
    // A stored message list that the load cannot accept. The error state still carries usable
    // default columns, so the step can be shown and saved.
    prefs->put("email_selected_alert_messages", QStringList{"[true]"});
    storeRecord();
    start();
    send<ChangeStepEvent>(1);
    send<LoadEmailServerAlertsEvent>();
    const auto *failed = last<ErrorLoadingAlertsState>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message, "Falha ao carregar alertas");
    EXPECT_TRUE(failed->columns.isAligned());
    EXPECT_FALSE(failed->columns.hasSelection());

    // Saving at once stores the default columns: nothing selected.
    send<SaveAlertsEvent>();
    ASSERT_TRUE(last<SuccessSavingAlertsState>());
    EXPECT_EQ(prefs->value("email_selected_alerts").toStringList(), QStringList());
    // One message entry for each of the nine slots, selected or not. This save replaces the
    // unusable list with a complete one.
    EXPECT_EQ(prefs->value("email_selected_alert_messages").toStringList().size(), 9);

    prefs->failWrites = true;
    send<SelectAllAlertsEvent>();
    send<SaveAlertsEvent>();
    const auto *saveError = last<ErrorSavingAlertsState>();
    ASSERT_TRUE(saveError);
    EXPECT_EQ(saveError->message, "Erro ao salvar as configurações, por favor, tente novamente.");
    // Slot 0 may be a placeholder in one column but not in both, or the alert would have been lost
    // by the failed save.
    EXPECT_FALSE(saveError->columns.nonSelectedAlerts.at(0)->isPlaceholder() &&
                 saveError->columns.selectedAlerts.at(0)->isPlaceholder());
    EXPECT_EQ(saveError->step, 1);
}

TEST_F(BlocFixture, TestMailFailuresCarryTheirError)
{
    start();
    // Runs when the scripted mail ends; throwing here plays the part of a server refusing the
    // login.
    testMail->outcome = [] { throw EmailAuthenticationError(); };
    // Only opens the question. The mail itself starts with the next event.
    send<OpenEmailServerPopupEvent>(record());
    const auto *ask = last<TestEmailServerState>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, "Deseja testar conexão SMTP?");
    send<TestEmailServerConnectionEvent>(record());
    ASSERT_EQ(states.size(), 2);
    const auto *sending = dynamic_cast<const TestingEmailServerState *>(states[0].get());
    ASSERT_TRUE(sending);
    EXPECT_EQ(sending->status, EmailServerTestStatus::testing);
    EXPECT_EQ(sending->title, "Enviando E-mail Teste...");
    const auto *failed = last<TestingEmailServerErrorState>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error.title(), "Falha de autenticação");
    // The state keeps the original exception next to the displayable error, so its exact type can
    // still be recovered.
    EXPECT_THROW(std::rethrow_exception(failed->failure), EmailAuthenticationError);
    EXPECT_EQ(failed->model.username, "ana@my-company.com"); // the form keeps the tested values
}

TEST_F(BlocFixture, ATestMailThatEndsAfterTheHolderClosedEmitsNothing)
{
    start();
    testMail->hold = true;
    send<TestEmailServerConnectionEvent>(record());
    ASSERT_TRUE(last<TestingEmailServerState>());
    // Watches the holder without keeping it alive. Closing and then resetting follows what the
    // module does on leaving, and leaves the waiting handler with the remaining reference.
    std::weak_ptr<EmailServerBloc> weak = bloc;
    bloc->close();
    bloc.reset(); // the module is gone; the handler still holds the holder
    states.clear();
    testMail->release();
    pumpEvents(std::chrono::milliseconds(50));
    EXPECT_TRUE(states.isEmpty());
    // Once the mail has ended the handler lets go, and the holder must be freed; a lasting
    // reference would show up here.
    EXPECT_TRUE(waitUntil([&] { return weak.expired(); }));
}
