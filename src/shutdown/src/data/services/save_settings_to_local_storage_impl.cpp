/*
 * Writes the four automatic-shutdown settings to the preferences store and tells the outcome as a
 * state. The writes are issued together and awaited in turn, then the store is asked to confirm
 * that they are on disk. A failure on the way is logged in detail, while the user gets one fixed
 * message.
 */
#include "shutdown/src/data/services/save_settings_to_local_storage_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

#include <QDebug>

#include <exception>

namespace Shutdown {

namespace {

// An absent value becomes an invalid QVariant, whereas false or 0 stays a valid value.
template <typename T>
QVariant valueOf(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

SaveSettingsToLocalStorageImpl::SaveSettingsToLocalStorageImpl(std::shared_ptr<LocalStorage> storage)
    : m_storage(std::move(storage))
{
}

QCoro::Task<std::shared_ptr<const ShutdownState>> SaveSettingsToLocalStorageImpl::call(ShutdownEntity entity)
{
    // This copy keeps the store alive across the awaits, even if the service itself is destroyed.
    const std::shared_ptr<LocalStorage> storage = m_storage;
    // All four are issued before any is awaited; a failure of one leaves the
    // others to finish on their own.
    auto enabled = storage->set(QString(StorageKeys::isShutdownEnabled), valueOf(entity.enabled));
    auto computer = storage->set(QString(StorageKeys::awakeTime), valueOf(entity.computerDelay));
    auto ups = storage->set(QString(StorageKeys::shutdownTimer), valueOf(entity.upsDelay));
    auto warning = storage->set(QString(StorageKeys::shutdownPopup), valueOf(entity.warningDelay));
    std::exception_ptr failure;
    // Each write is awaited even after one has failed, and the first failure in this order is
    // kept: if ups and warning both fail, the one of ups is logged.
    for (QCoro::Task<void> *write : {&enabled, &computer, &ups, &warning}) {
        try {
            co_await std::move(*write);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!failure) {
        // Saved means on disk, not only in use.
        try {
            QCoro::Task<void> stored = storage->written();
            co_await stored;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // Rethrowing is the way to read the message out of an exception_ptr; the second catch
        // takes what is not a std::exception.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            qWarning().noquote() << "automatic-shutdown settings not saved:" << e.what();
        } catch (...) {
            qWarning().noquote() << "automatic-shutdown settings not saved";
        }
        co_return std::make_shared<const ErrorShutdownState>(ErrorShutdownState::Kind::save, kSaveError);
    }
    co_return std::make_shared<const SuccessSavingSettingsState>();
}

} // namespace Shutdown
