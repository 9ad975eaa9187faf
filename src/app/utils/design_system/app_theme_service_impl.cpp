/*
 * Keeps the theme choice as text under one storage key and stores the dark default when nothing is
 * there yet.
 */
#include "app/utils/design_system/app_theme_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/utils/design_system/app_theme_mode.h"

AppThemeServiceImpl::AppThemeServiceImpl(std::shared_ptr<LocalStorage> storage) : m_storage(std::move(storage)) {}

QCoro::Task<QString> AppThemeServiceImpl::load()
{
    const std::optional<QString> stored = co_await m_storage->get<QString>(AppThemeMode::kKey);
    if (stored)
        co_return *stored;
    // Awaited before answering: if this write throws, load() throws too and the default is not
    // returned.
    co_await m_storage->set(AppThemeMode::kKey, AppThemeMode::kDark);
    co_return AppThemeMode::kDark;
}

QCoro::Task<void> AppThemeServiceImpl::save(QString value)
{
    co_await m_storage->set(AppThemeMode::kKey, std::move(value));
}
