/*
 * Drives the Oberix settings bloc with events and checks the states it emits, the keys it stores
 * and the requests that reach a fake server. The fixture joins the load, save and connection test
 * services to a link rig, with a storage wrapper between the first two and the keyring that can
 * make writes fail. A test calls make(), fills the keyring with link->store() where it needs
 * stored settings, then load(), and from there adds events and waits for a state type. Table tests
 * that rebuild the bloc call TearDown() between rounds, while the one server stays.
 */
#include "oberix/src/interactor/oberix_bloc.h"

#include "app/core/data/errors/oberix_exception.h"
#include "oberix/src/data/services/load_settings_service_impl.h"
#include "oberix/src/data/services/save_settings_service_impl.h"
#include "oberix/src/data/services/test_connection_service_impl.h"
#include "support/fake_oberix_server.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Oberix;
using namespace std::chrono_literals;

namespace {

// The keyring with writes that fail from the n-th on (0: none fails).
class FailingWrites : public LocalStorage
{
public:
    explicit FailingWrites(std::shared_ptr<LocalStorage> inner) : m_inner(std::move(inner)) {}
    int failFrom = 0;
    int writes = 0;

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        return m_inner->getValue(std::move(key), type);
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        // Counted before the check, so a write that fails counts too. With failFrom at 4, writes 1
        // to 3 reach the inner storage and the fourth and later ones throw.
        ++writes;
        // Thrown inside a coroutine, so the error reaches the caller when it awaits the task, not
        // at the call itself.
        if (failFrom > 0 && writes >= failFrom)
            throw std::runtime_error("keyring locked");
        QCoro::Task<void> writing = m_inner->set(std::move(key), std::move(value), notify);
        co_await writing;
    }
    QCoro::Task<std::optional<QStringList>> getList(QString key) override { return m_inner->getList(std::move(key)); }
    QCoro::Task<void> setList(QString key, QStringList value) override
    {
        // List writes and removals go straight through: they neither raise the count nor fail.
        return m_inner->setList(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override { return m_inner->remove(std::move(key)); }
    void addObserver(IStorageObserver *observer) override { m_inner->addObserver(observer); }
    void removeObserver(IStorageObserver *observer) override { m_inner->removeObserver(observer); }

private:
    std::shared_ptr<LocalStorage> m_inner;
};

// Holds one bloc with its surroundings. The server is a plain member and serves the whole test;
// link, storage and bloc are built anew by each make().
struct OberixBlocTest : ::testing::Test
{
    FakeOberixServer server;
    std::unique_ptr<OberixLinkRig> link;
    std::shared_ptr<FailingWrites> storage;
    std::shared_ptr<OberixBloc> bloc;
    // Shared pointers keep each emitted state alive after the bloc has moved on, so a test can
    // look back at earlier ones.
    QList<std::shared_ptr<const OberixState>> states;

    // Without a port the rig points at the fake server; a closed port gives a refused connection.
    // The pause goes to the connection test service, short by default so that a full test ends
    // quickly.
    void make(std::optional<quint16> port = std::nullopt, std::chrono::milliseconds pause = 20ms)
    {
        link = std::make_unique<OberixLinkRig>(port.value_or(server.port()));
        storage = std::make_shared<FailingWrites>(link->secure);
        // Loading and saving share one wrapper, so storage->writes covers whatever either of them
        // writes with set().
        bloc = std::make_shared<OberixBloc>(std::make_shared<LoadSettingsServiceImpl>(storage),
                                            std::make_shared<SaveSettingsServiceImpl>(storage), link->mediator,
                                            std::make_shared<TestConnectionServiceImpl>(link->heartbeat, pause));
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.append(bloc->state()); });
    }
    // Also called by hand at the end of a table round, so the run after the last round finds no
    // bloc and must cope with null. The bloc is closed and released before the link, whose
    // mediator and heartbeat it was built on.
    void TearDown() override
    {
        if (bloc)
            bloc->close();
        bloc.reset();
        link.reset();
    }

    // Returns at once if the bloc is already in S, so it can't tell a new state from an old one of
    // the same type; such waits need a further condition. Null means the time ran out. The pointer
    // is borrowed from the bloc's current state: read it before adding another event.
    template <typename S>
    const S *waitFor()
    {
        const S *found = nullptr;
        waitUntil([&] {
            found = bloc->stateAs<S>();
            return found != nullptr;
        }, 20s);
        return found;
    }
    void load()
    {
        bloc->add<LoadOberixSettingsEvent>();
        ASSERT_NE(waitFor<SuccessOberixState>(), nullptr);
    }
    // Must match what link->store() puts in the keyring, since the loading test compares the
    // loaded model with it.
    OberixModel filled(QString domain = QStringLiteral("127.0.0.1")) const
    {
        return OberixModel{true, domain, 80, "access-1", "secret-1", "T42", "7"};
    }
    // An exception_ptr can't be inspected directly, so it is rethrown and caught by reference,
    // which makes typeid give the exact thrown class rather than std::exception. The pointer must
    // not be null, and the last return is not reached.
    static const std::type_info &typeOf(const std::exception_ptr &error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return typeid(e);
        }
        return typeid(void);
    }
};

} // namespace

TEST_F(OberixBlocTest, SaveAndConnectStoresTheKeysAndStartsTheLink)
{
    make();
    load();
    bloc->add<ToggleOberixEnabledEvent>(true);
    // The bloc was in the success state before the switch too, so the flag is checked along with
    // it.
    ASSERT_TRUE(waitUntil([&] { return bloc->model().isEnabled && bloc->stateIs<SuccessOberixState>(); }));
    // "Salvar e continuar", then "Salvar e conectar" with the second step's fields.
    bloc->add<ChangePageEvent>(1, QStringLiteral("127.0.0.1"), QStringLiteral("access-1"), QStringLiteral("secret-1"));
    EXPECT_EQ(bloc->state()->step, 1);
    // Starts from the state's model, which already holds the first step's address and keys, and
    // adds just the trigger and the source.
    bloc->add<SaveOberixSettingsEvent>(bloc->state()->model.copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                                     std::nullopt, QStringLiteral("T42"),
                                                                     QStringLiteral("7")));
    ASSERT_NE(waitFor<OberixConnectionSuccess>(), nullptr);

    // Read back from the keyring by a store of its own.
    SecureStorage again(link->secure->serviceName());
    EXPECT_EQ(waitForTask(again.get<bool>(QString(StorageKeys::isOberixEnabled))), true);
    EXPECT_EQ(waitForTask(again.get<QString>(QString(StorageKeys::oberixDomain))), "127.0.0.1");
    EXPECT_EQ(waitForTask(again.get<QString>(QString(StorageKeys::oberixAccess))), "access-1");
    EXPECT_EQ(waitForTask(again.get<QString>(QString(StorageKeys::oberixSecret))), "secret-1");
    EXPECT_EQ(waitForTask(again.get<QString>(QString(StorageKeys::oberixTrigger))), "T42");
    EXPECT_EQ(waitForTask(again.get<QString>(QString(StorageKeys::oberixSource))), "7");

    // Signed in with the stored access key; the session heartbeats.
    const auto signIns = server.requestsTo("/account/authorize");
    // ASSERT, because the next line indexes the list. Exactly one sign-in also shows that saving
    // did not start the link twice.
    ASSERT_EQ(signIns.size(), 1);
    EXPECT_EQ(signIns[0].json()["accessKey"].toString(), "access-1");
    EXPECT_EQ(link->read(StorageKeys::oberixToken), "token-1");
    EXPECT_TRUE(link->heartbeatScheduler.isRunning());
    // Each call brings on one heartbeat. Waiting for a count of 1 before the second call keeps the
    // two apart and shows that none was sent earlier.
    link->nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeats() == 1; }));
    EXPECT_EQ(server.requestsTo("/account/heartbeat")[0].headers.value("x-subject-token"), "token-1");
    link->nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeats() == 2; }));
}

TEST_F(OberixBlocTest, ARefusedOrFailedSignInShowsItsError)
{
    const struct {
        const char *name;
        int code;
        FakeOberixServer::Mode mode;
        bool refused;
        // A reference, since type_info can't be copied. The comparison is exact: a class derived
        // from the one named here would not match.
        const std::type_info &error;
    } cases[] = {
        {"170003", 170003, FakeOberixServer::Mode::answer, false, typeid(AccessKeyException)},
        {"170010", 170010, FakeOberixServer::Mode::answer, false, typeid(SecretKeyException)},
        {"another code", 170099, FakeOberixServer::Mode::answer, false, typeid(UnexpectedError)},
        {"never answering", 1000, FakeOberixServer::Mode::hang, false, typeid(OberixTimeoutError)},
        {"refusing", 1000, FakeOberixServer::Mode::answer, true, typeid(ConnectionError)},
        {"not JSON", 1000, FakeOberixServer::Mode::garbage, false, typeid(UnexpectedError)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The server outlives the round, so both its code and its mode are set each time;
        // otherwise a hanging mode would carry over into the next case.
        server.authorizeCode = c.code;
        server.mode = c.mode;
        make(c.refused ? std::optional<quint16>(LoopbackHttpServer::closedPort()) : std::nullopt);
        load();
        bloc->add<SaveOberixSettingsEvent>(filled());
        const auto *failed = waitFor<OberixConnectionError>();
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(typeOf(failed->error), c.error);
        EXPECT_EQ(failed->step, 0);
        // The settings stay saved either way.
        EXPECT_EQ(link->read(StorageKeys::oberixTrigger), "T42");
        EXPECT_FALSE(link->heartbeatScheduler.isRunning());
        TearDown();
        states.clear();
    }
}

TEST_F(OberixBlocTest, EveryFailedConnectionTestEndsInTheTestError)
{
    const struct {
        const char *name;
        int heartbeatCode;
        FakeOberixServer::Mode mode;
        bool refused;
        // False leaves the keyring empty, and the test must then end before anything is sent.
        bool address;
        int heartbeats; // sent before the verdict
    } cases[] = {
        {"170021", 170021, FakeOberixServer::Mode::answer, false, true, 1},
        {"170023", 170023, FakeOberixServer::Mode::answer, false, true, 1},
        {"170010", 170010, FakeOberixServer::Mode::answer, false, true, 1},
        {"never answering", 1000, FakeOberixServer::Mode::hang, false, true, 1},
        {"refusing", 1000, FakeOberixServer::Mode::answer, true, true, 0},
        {"not JSON", 1000, FakeOberixServer::Mode::garbage, false, true, 1},
        {"no address stored", 1000, FakeOberixServer::Mode::answer, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.heartbeatCode = c.heartbeatCode;
        server.mode = c.mode;
        make(c.refused ? std::optional<quint16>(LoopbackHttpServer::closedPort()) : std::nullopt);
        if (c.address)
            link->store();
        load();
        // The server's count runs on through the rounds, so the difference is checked: the second
        // case starts at 1 and ends at 2. One heartbeat per failing answer also means there is no
        // retry.
        const int before = server.heartbeats();
        bloc->add<TestConnectionEvent>();
        // Checked right after add() with no wait: the testing state must be shown before any
        // answer arrives.
        EXPECT_TRUE(bloc->stateIs<TestingOberixConnectionState>());
        const auto *failed = waitFor<OberixConnectionError>();
        ASSERT_NE(failed, nullptr);
        // Unlike a failed sign-in, the cause is not told apart here; a refused port and a bad code
        // give the same error.
        EXPECT_EQ(typeOf(failed->error), typeid(OberixConnectionTestError));
        EXPECT_EQ(server.heartbeats() - before, c.heartbeats);
        TearDown();
        states.clear();
    }
}

TEST_F(OberixBlocTest, APassedTestTakesFiveAcceptedHeartbeats)
{
    make();
    link->store();
    load();
    bloc->add<TestConnectionEvent>();
    ASSERT_NE(waitFor<OberixConnectionSuccess>(), nullptr);
    EXPECT_EQ(server.heartbeats(), 5);
    ASSERT_GE(states.size(), 2);
    // The state just before the result must still be the testing one, so accepted heartbeats bring
    // no other state in between. The size check above keeps the index in range.
    EXPECT_NE(dynamic_cast<const TestingOberixConnectionState *>(states[states.size() - 2].get()), nullptr);
}

TEST_F(OberixBlocTest, ClosingOrCancellingDuringTheTestStopsIt)
{
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "holder closed" : "dialog closed");
        // A pause of 300 ms leaves time to stop the test between its first and second heartbeat.
        make(std::nullopt, 300ms);
        link->store();
        load();
        bloc->add<TestConnectionEvent>();
        ASSERT_TRUE(waitUntil([&] { return server.heartbeats() == 1; }));
        const qsizetype shown = states.size();
        if (close) {
            bloc->close();
        } else {
            bloc->add<CancelTestConnectionEvent>();
            ASSERT_NE(bloc->stateAs<SuccessOberixState>(), nullptr);
            EXPECT_EQ(bloc->state()->step, 0);
        }
        // Four times the pause, so a test still running would have sent its second heartbeat by
        // now.
        pumpEvents(1200ms);
        EXPECT_EQ(server.heartbeats(), 1);
        // Nothing more is emitted: no result of a test that was stopped.
        EXPECT_EQ(states.size(), close ? shown : shown + 1);
        TearDown();
        states.clear();
        // The next round waits for a count of exactly 1, so this round's requests must go.
        server.server().clearRequests();
    }
}

TEST_F(OberixBlocTest, SaveRefusesWhatCannotConnectAndStartsNothing)
{
    const struct {
        const char *name;
        OberixModel model;
        // 0 lets each write through; those rows are refused for their values, before anything is
        // stored.
        int failFrom;
        QString message;
        bool anythingStored;
    } cases[] = {
        {"no access key", OberixModel{true, "127.0.0.1", 80, "", "secret-1", "T42", "7"}, 0,
         OberixBloc::kMissingConnection, false},
        {"no address", OberixModel{true, "", 80, "access-1", "secret-1", "T42", "7"}, 0,
         OberixBloc::kMissingConnection, false},
        {"not an IPv4 address", OberixModel{true, "192.168.0", 80, "access-1", "secret-1", "T42", "7"}, 0,
         OberixBloc::kInvalidAddress, false},
        {"the fourth write fails", OberixModel{true, "127.0.0.1", 80, "access-1", "secret-1", "T42", "7"}, 4,
         OberixBloc::kSaveError, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        make();
        load();
        // The wrapper is new in each round, so its count starts afresh. With 4, three writes
        // succeed; the address must be among them and the secret key must not.
        storage->failFrom = c.failFrom;
        bloc->add<SaveOberixSettingsEvent>(c.model);
        const auto *error = waitFor<ErrorOberixState>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message, c.message);
        // The fields keep what was typed.
        EXPECT_EQ(error->model.trigger, "T42");
        // Gives a sign-in started by mistake time to reach the server before its absence is
        // checked.
        pumpEvents(100ms);
        EXPECT_TRUE(server.requestsTo("/account/authorize").isEmpty());
        // The writes before the failure stay; after it, none.
        EXPECT_EQ(link->read(StorageKeys::oberixDomain).has_value(), c.anythingStored);
        EXPECT_FALSE(link->read(StorageKeys::oberixSecret).has_value());
        TearDown();
    }
}

TEST_F(OberixBlocTest, TheSwitchStoresTheFlagAndAsksBeforeSwitchingOff)
{
    make();
    load();
    // On with empty fields: the six keys, nothing started.
    bloc->add<ToggleOberixEnabledEvent>(true);
    ASSERT_TRUE(waitUntil([&] { return bloc->model().isEnabled && bloc->stateIs<SuccessOberixState>(); }));
    EXPECT_EQ(waitForTask(link->secure->get<bool>(QString(StorageKeys::isOberixEnabled))), true);
    // The keys must exist with an empty value; one that was not written would read as nullopt and
    // not compare equal.
    for (auto key : {StorageKeys::oberixDomain, StorageKeys::oberixAccess, StorageKeys::oberixSecret,
                     StorageKeys::oberixTrigger, StorageKeys::oberixSource})
        EXPECT_EQ(link->read(key), QString()) << key.data();
    EXPECT_TRUE(server.requestsTo("/account/authorize").isEmpty());

    // Off asks first; the answer stores false.
    bloc->add<ChangePageEvent>(1);
    // The same event is sent twice: the first raises the alert and leaves the switch on, and the
    // second, arriving while the alert is shown, confirms it. The step then goes from 1 back to 0.
    bloc->add<ToggleOberixEnabledEvent>(false);
    ASSERT_TRUE(bloc->stateIs<PreventiveDisableAlertState>());
    EXPECT_TRUE(bloc->model().isEnabled);
    bloc->add<ToggleOberixEnabledEvent>(false);
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<SuccessOberixState>(); }));
    EXPECT_EQ(bloc->state()->step, 0);
    EXPECT_EQ(waitForTask(link->secure->get<bool>(QString(StorageKeys::isOberixEnabled))), false);

    // A failed write puts the switch back and says so.
    storage->failFrom = storage->writes + 1;
    // The limit is one above the writes made so far, so the very next write is the first to fail.
    bloc->add<ToggleOberixEnabledEvent>(true);
    const auto *error = waitFor<ErrorOberixState>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, OberixBloc::kSaveError);
    EXPECT_FALSE(error->model.isEnabled);
    EXPECT_FALSE(bloc->model().isEnabled);
}

TEST_F(OberixBlocTest, LoadingOpensTheStepTheRouteAsksFor)
{
    const struct {
        // The step counts only together with a field: 1 with "source" opens step 1, while 1 alone
        // opens step 0.
        std::optional<int> step;
        std::optional<QString> field;
        int shown;
    } cases[] = {
        {1, QStringLiteral("source"), 1},
        {1, std::nullopt, 0},
        {std::nullopt, QStringLiteral("trigger"), 0},
        {std::nullopt, std::nullopt, 0},
    };
    make();
    link->store();
    for (const auto &c : cases) {
        bloc->add<LoadOberixSettingsEvent>(c.step, c.field);
        // From the second round on the bloc is already in the success state, so the emptied list
        // is what makes this wait for a new emission.
        ASSERT_TRUE(waitUntil([&] { return states.size() > 0 && bloc->stateIs<SuccessOberixState>(); }));
        EXPECT_EQ(bloc->state()->step, c.shown);
        EXPECT_EQ(bloc->state()->model, filled());
        states.clear();
        // Returns to the first step so that a shown step of 1 can't leak into the next case; the
        // state this emits is then dropped, or the next wait would end too early.
        bloc->add<ChangePageEvent>(0);
        states.clear();
    }
}
