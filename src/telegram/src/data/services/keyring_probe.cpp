/*
 * Tries to read one entry and judges the keyring by the job's error alone; the password itself is
 * ignored.
 */
#include "telegram/src/data/services/keyring_probe.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

QCoro::Task<bool> KeyringProbe::answers(QString service, QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    // The unique_ptr owns the job, so it must not delete itself on finishing.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}
