/*
 * What the theme bloc knows: the choice is still pending, or it is loaded with its brightness.
 */
#pragma once

class AppThemeState {
public:
    virtual ~AppThemeState() = default;
};

// Until the first load completes.
class AppThemeLoadingState : public AppThemeState {};

class AppThemeLoadedState : public AppThemeState {
public:
    explicit AppThemeLoadedState(bool isDark) : isDark(isDark) {}
    // Const, so a theme change needs a new state object.
    const bool isDark;
};
