/*
 * Requests to the theme bloc, told apart by type alone since they carry no data.
 */
#pragma once

class AppThemeEvent {
public:
    virtual ~AppThemeEvent() = default;
};

class LoadAppThemeEvent : public AppThemeEvent {};

class ToggleAppThemeEvent : public AppThemeEvent {};
