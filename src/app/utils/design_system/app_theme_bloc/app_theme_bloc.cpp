#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"

#include "app/utils/design_system/app_theme_mode.h"

AppThemeBloc::AppThemeBloc(std::shared_ptr<AppThemeService> service, QObject *parent)
    : Bloc(std::make_shared<AppThemeLoadingState>(), parent), m_service(std::move(service))
{
    on<LoadAppThemeEvent>(&AppThemeBloc::_handleLoadAppThemeEvent);
    on<ToggleAppThemeEvent>(&AppThemeBloc::_handleToggleAppThemeEvent);
}

bool AppThemeBloc::showsDark() const
{
    const auto *loaded = stateAs<AppThemeLoadedState>();
    return !loaded || loaded->isDark;
}

QCoro::Task<> AppThemeBloc::_handleLoadAppThemeEvent(const LoadAppThemeEvent &)
{
    QString value;
    try {
        value = co_await m_service->load();
    } catch (...) {
        // An unreadable store must not leave the window on the loading
        // indicator: the first load falls back to the default theme; a later
        // one keeps the theme shown.
        if (!stateIs<AppThemeLoadingState>())
            co_return;
        value = AppThemeMode::kDark;
    }
    emitState<AppThemeLoadedState>(AppThemeMode::isDark(value));
}

QCoro::Task<> AppThemeBloc::_handleToggleAppThemeEvent(const ToggleAppThemeEvent &)
{
    const auto *loaded = stateAs<AppThemeLoadedState>();
    if (!loaded)
        co_return;
    const QString next = loaded->isDark ? AppThemeMode::kLight : AppThemeMode::kDark;
    // A failed save leaves the theme as it was; the failure goes to onError.
    co_await m_service->save(next);
    emitState<AppThemeLoadedState>(AppThemeMode::isDark(next));
}
