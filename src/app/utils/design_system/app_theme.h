#pragma once

#include "app/utils/design_system/text_style.h"

#include <QColor>
#include <QPalette>
#include <QString>

// The toolkit theme of one design: colour roles, text theme and the values of
// the components the kit draws itself (pickers, tables, scrollbars). Qt has no
// such object, so the roles it knows go into a palette and a style sheet and
// the rest is read by the kit widgets.
class AppTheme {
public:
    static const AppTheme &dark();
    static const AppTheme &light();

    struct ColorScheme {
        bool isDark;
        QColor primary, onPrimary, primaryContainer, secondary, onSecondary, secondaryContainer,
            onSecondaryContainer, tertiary, onTertiary, tertiaryContainer, onTertiaryContainer,
            error, onError, surface, onSurface, onSurfaceVariant, outline, outlineVariant, shadow,
            scrim, inverseSurface, onInverseSurface, inversePrimary, surfaceTint, background,
            onBackground;
    };
    struct TextTheme {
        TextStyle displayLarge, displayMedium, displaySmall, headlineMedium, headlineSmall,
            titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall, labelLarge,
            labelMedium, labelSmall;
    };
    struct PickerTheme {
        QColor background;          // dialog and header background
        QColor surfaceTint;
        QColor border;              // 1-px border of the rounded shape
        qreal cornerRadius = 28;
        QColor headerForeground;
        TextStyle headerHeadline;
        TextStyle headerHelp;
        TextStyle weekday;
        TextStyle day;
        QColor todayForeground;
        QColor todayBackground;
        QColor divider;
        QColor buttonText;
        // Time picker only.
        QColor dialBackground;
        QColor dialHand;
        TextStyle dialText;
        QColor entryModeIcon;
        QColor hourMinuteSelected;
        QColor hourMinuteUnselected;
        TextStyle hourMinuteText;
    };

    ColorScheme colors;
    TextTheme text;
    QColor scaffoldBackground;
    QColor appBarBackground;
    QColor drawerBackground;
    QColor scrollbarThumb, scrollbarTrack;
    QColor tableDecoration, tableRow, tableHeading;
    TextStyle tableRowText, tableHeadingText;
    PickerTheme datePicker;
    PickerTheme timePicker;

    bool isDark() const { return colors.isDark; }

    // The Qt palette of the theme's roles.
    QPalette palette() const;

    AppTheme(const AppTheme &) = delete;
    AppTheme &operator=(const AppTheme &) = delete;

private:
    AppTheme() = default;
    AppTheme(AppTheme &&) = default;
    static AppTheme make(bool isDark);
};
