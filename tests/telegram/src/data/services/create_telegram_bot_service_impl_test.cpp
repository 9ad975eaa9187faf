/*
 * Checks bot creation against the real desktop keyring, and the start codes that tie a chat to a
 * creation. The first test puts the keyring into a rig, loads and creates through the bloc, then
 * compares the raw stored text with a literal. It needs the load first, and a message with the
 * current code waiting at the fake API. The second test draws many codes and checks their length,
 * characters and uniqueness.
 */
#include "telegram/src/data/services/create_telegram_bot_service_impl.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "support/telegram_fixture.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"
#include "telegram/src/data/services/telegram_start_code_service_impl.h"

#include <QCoroSignal>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <qt6keychain/keychain.h>

using namespace std::chrono_literals;

namespace {

// The text the desktop keyring holds under a key of a service, as it is.
QString keyringText(const QString &service, const QString &key)
{
    // The job lives on the stack, so its self-deletion must be off. With the insecure fallback
    // off, no plain-text store can answer instead of the keyring. A failed read returns "(error
    // N)", which then shows up in the comparison.
    QKeychain::ReadPasswordJob job(service);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&] { done = true; });
    job.start();
    waitUntil([&] { return done; }, 20s);
    return job.error() == QKeychain::NoError ? job.textData() : QStringLiteral("(error %1)").arg(int(job.error()));
}

} // namespace

// A created bot reaches the keyring as the exact text the core's notifier
// reads back, after whatever was stored before.
TEST(CreateTelegramBotServiceTest, TheStoredListReadsBackFromTheKeyringByteForByte)
{
    const QString service = QStringLiteral("vantelo-test-%1").arg(QRandomGenerator::system()->generate());
    auto keyring = std::make_shared<SecureStorage>(service);
    TelegramRig rig;
    rig.secureStore = keyring;
    // The rig's first bloc was made before the keyring replaced the store, so a new one is needed.
    rig.bloc->close();
    rig.bloc = rig.make();
    waitForTask(keyring->setList(QString(StorageKeys::telegramBotList), {telegramBot(1).toJsonText()}));

    rig.bloc->add<Telegram::LoadTelegramSettingsEvent>();
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<SuccessTelegramState>(); }));
    ASSERT_EQ(rig.bloc->model().bots.size(), 1);
    // The id lies below -2147483648, so 32 bits would not hold it, and the name goes beyond ASCII.
    const BotModel bot{telegramToken(2), ChatModel{-4000000123, QStringLiteral("Ação_bot")}};
    rig.api.addBot(bot.token, bot.chat.username);
    rig.api.addMessage(bot.token, bot.chat.id, QStringLiteral("/start ") + rig.bloc->startCode());
    rig.bloc->add<Telegram::CreateBotEvent>(bot.chat.username, bot.token);
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotConnectionSuccess>(); }));

    // An array of strings that are JSON texts themselves, hence the escaped quotes.
    const QString expected =
        QStringLiteral(R"(["{\"token\":\"100000001:AAHbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\",\"chat\":{\"id\":1001,)"
                       R"(\"username\":\"bot1_bot\"}}","{\"token\":\"100000002:AAHcccccccccccccccccccccccccccccccc\",)"
                       R"(\"chat\":{\"id\":-4000000123,\"username\":\"Ação_bot\"}}"])");
    EXPECT_EQ(keyringText(service, QString(StorageKeys::telegramBotList)).toStdString(), expected.toStdString());
    // And the core reads it back as the same bots.
    const std::optional<QStringList> texts = waitForTask(keyring->getList(QString(StorageKeys::telegramBotList)));
    ASSERT_TRUE(texts);
    EXPECT_EQ(DecodeTelegramBots::call(*texts), (QList<BotModel>{telegramBot(1), bot}));
    // The entry would outlive the process.
    waitForTask(keyring->remove(QString(StorageKeys::telegramBotList)));
}

TEST(TelegramStartCodeServiceTest, CodesAreShortUnambiguousAndNew)
{
    TelegramStartCodeServiceImpl codes;
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString code = codes.next();
        ASSERT_EQ(code.size(), 8);
        for (QChar c : code)
            EXPECT_TRUE(TelegramStartCodeServiceImpl::alphabet.contains(c)) << code.toStdString();
        seen.insert(code);
    }
    // A repeated code would leave the set smaller than 200.
    EXPECT_EQ(seen.size(), 200);
    for (QChar ambiguous : {u'0', u'O', u'1', u'I'})
        EXPECT_FALSE(TelegramStartCodeServiceImpl::alphabet.contains(ambiguous));
}
