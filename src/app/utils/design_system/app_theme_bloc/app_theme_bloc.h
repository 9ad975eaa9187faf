#pragma once

#include "app/utils/design_system/app_theme_bloc/app_theme_event.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_state.h"
#include "app/utils/design_system/app_theme_service.h"
#include "platform/bloc/bloc.h"

#include <memory>

// The theme choice: loads it from the store and flips it on request. The
// choice is stored before the new theme is shown.
class AppThemeBloc : public Bloc<AppThemeEvent, AppThemeState> {
    Q_OBJECT
public:
    explicit AppThemeBloc(std::shared_ptr<AppThemeService> service, QObject *parent = nullptr);

    // Dark while loading or dark, as the frame's "Contraste" icon reads it.
    bool showsDark() const;

private:
    QCoro::Task<> _handleLoadAppThemeEvent(const LoadAppThemeEvent &event);
    QCoro::Task<> _handleToggleAppThemeEvent(const ToggleAppThemeEvent &event);

    std::shared_ptr<AppThemeService> m_service;
};
