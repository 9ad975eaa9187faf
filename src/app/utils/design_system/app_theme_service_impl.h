/*
 * Declares the theme service that works through a shared LocalStorage.
 */
#pragma once

#include "app/utils/design_system/app_theme_service.h"

#include <memory>

class LocalStorage;

// The theme choice in the preferences store.
class AppThemeServiceImpl : public AppThemeService {
public:
    explicit AppThemeServiceImpl(std::shared_ptr<LocalStorage> storage);

    QCoro::Task<QString> load() override;
    // Taken by value so the coroutine owns the text; a reference could dangle once the call is
    // suspended.
    QCoro::Task<void> save(QString value) override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};
