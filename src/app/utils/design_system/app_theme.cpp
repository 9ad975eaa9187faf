/*
 * Builds the dark and the light toolkit theme from fixed colour constants and turns a finished
 * theme into a Qt palette. make() fills one object for the brightness asked for, choosing between
 * two constants where the themes differ and using a single one where they agree. dark() and
 * light() each run it on their first call and return the same object from then on. DesignSystem
 * relies on that: it holds themes by address and tells a new theme from the current one by
 * comparing addresses.
 */
#include "app/utils/design_system/app_theme.h"

#include "app/utils/design_system/app_design.h"

namespace {
// Named apart from app_design.cpp's helper: the two files can share a unity batch.
QColor themeArgb(quint32 v) { return QColor::fromRgba(v); }

// Letter spacing is left unset, so TextStyle::font() keeps the base font's spacing. Size and
// weight are set in each style built here, so neither is inherited.
TextStyle style(qreal size, int weight, quint32 color, bool italic = false)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = themeArgb(color);
    s.family = AppDesign::kFontFamily;
    s.italic = italic;
    return s;
}
} // namespace

AppTheme AppTheme::make(bool d)
{
    // The dark value comes first: pick(0xFF121212, 0xFFFFFFFF) gives near-black when d is true and
    // white otherwise. Both arguments have the same type, so a swapped pair still compiles.
    auto pick = [d](quint32 dark, quint32 light) { return themeArgb(d ? dark : light); };
    AppTheme t;
    ColorScheme &c = t.colors;
    c.isDark = d;
    // Constants are in AARRGGBB order and fromRgba() keeps the alpha byte, so a value written
    // without its leading FF would be fully transparent.
    c.primary = themeArgb(0xFF00B26B);
    c.onPrimary = pick(0xFF000000, 0xFFFFFFFF);
    c.primaryContainer = themeArgb(0xFF888888);
    c.secondary = pick(0xFF222222, 0xFFFFFFFF);
    c.onSecondary = pick(0xFFFFFFFF, 0xFF141414);
    c.secondaryContainer = pick(0xFFBCBCBC, 0xFF444444);
    c.onSecondaryContainer = pick(0xFF141414, 0xFFECE6F0);
    c.tertiary = themeArgb(0xFF000000);
    c.onTertiary = pick(0xFF000000, 0xFFFFFFFF);
    c.tertiaryContainer = pick(0xFF141414, 0xFFFFFFFF);
    c.onTertiaryContainer = pick(0xFF222222, 0xFFDCDCDC);
    c.error = themeArgb(0xFFB20000);
    c.onError = pick(0xFF000000, 0xFFFFFFFF);
    c.surface = pick(0xFF00B26B, 0xFF006321);
    c.onSurface = pick(0xFFFFFFFF, 0xFF000000);
    c.onSurfaceVariant = pick(0xFF141414, 0xFFDCDCDC);
    c.outline = pick(0xFFFFFFFF, 0xFFDCDCDC);
    c.outlineVariant = themeArgb(0xFFBCBCBC);
    c.shadow = pick(0xFF8E5500, 0xFFB28000);
    c.scrim = pick(0xFF006321, 0xFF00B26B);
    c.inverseSurface = pick(0xFF222222, 0xFFFFFFFF);
    c.onInverseSurface = pick(0xFF000000, 0xFFDCDCDC);
    c.inversePrimary = pick(0xFF444444, 0xFFBCBCBC);
    c.surfaceTint = themeArgb(0xFFFFFFFF);
    c.background = pick(0xFF121212, 0xFFFFFFFF);
    c.onBackground = pick(0xFFFFFFFF, 0xFF000000);

    TextTheme &x = t.text;
    // The usual text colour, shared by the styles below and the tables and pickers. Styles that
    // need another light value, such as titleLarge with pure black, choose their own.
    const quint32 ink = d ? 0xFFFFFFFF : 0xFF141414;
    x.displayLarge = style(20, 700, 0xFFFFFFFF);
    x.displayMedium = style(13, 700, 0xFFFFFFFF);
    x.displaySmall = style(13, 400, ink);
    x.headlineMedium = style(24, 700, ink, true);
    x.headlineSmall = style(13, 400, 0xFFBCBCBC);
    x.titleLarge = style(30, 600, d ? 0xFFFFFFFF : 0xFF000000);
    x.titleMedium = style(15, 700, ink);
    x.titleSmall = style(16, 400, d ? 0xFFBCBCBC : 0xFF444444);
    x.bodyLarge = style(40, 700, 0xFF00B26B);
    x.bodyMedium = style(20, 400, ink);
    x.bodySmall = style(16, 700, 0xFFFFFFFF);
    x.labelLarge = style(16, 700, 0xFF00B26B);
    x.labelMedium = style(30, 700, 0xFF00B26B);
    x.labelSmall = style(16, 400, 0xFF00B26B, true);

    t.scaffoldBackground = pick(0xFF141414, 0xFFECE6F0);
    t.appBarBackground = themeArgb(0xFF00B26B);
    t.drawerBackground = themeArgb(0xFF141414);
    t.scrollbarThumb = themeArgb(0xFFBCBCBC);
    t.scrollbarTrack = themeArgb(0xFF444444);
    t.tableDecoration = themeArgb(0xFF141414);
    t.tableRow = pick(0xFF222222, 0xFFFFFFFF);
    t.tableHeading = themeArgb(0xFF00B26B);
    t.tableRowText = style(16, 400, ink);
    t.tableHeadingText = style(20, 700, 0xFFFFFFFF);

    // cornerRadius is not assigned, so both pickers keep the default of 28 from the struct.
    PickerTheme &p = t.datePicker;
    p.background = pick(0xFF141414, 0xFFECE6F0);
    p.surfaceTint = pick(0xFF222222, 0xFFECE6F0);
    p.border = pick(0xFFFFFFFF, 0xFF888888);
    p.headerForeground = pick(0xFFFFFFFF, 0xFF000000);
    p.headerHeadline = style(13, 400, ink);
    p.headerHelp = style(16, 700, ink);
    p.weekday = style(16, 400, d ? 0xFFBCBCBC : 0xFF444444);
    p.day = style(16, 400, ink);
    p.todayForeground = themeArgb(0xFF00B26B);
    p.todayBackground = pick(0xFF141414, 0xFFECE6F0);
    p.divider = pick(0xFFFFFFFF, 0xFF888888);
    p.buttonText = themeArgb(0xFF00B26B);

    PickerTheme &q = t.timePicker;
    // Copies the shared picker values, so this must come after the date picker is complete and
    // before the time-only fields are set. A later change to p would not reach q.
    q = p;
    q.dialBackground = pick(0xFF222222, 0xFFFFFFFF);
    // Alpha 0x99 is 153 of 255, so the hand is 60% opaque and the dial shows through it.
    q.dialHand = themeArgb(0x9900B26B);
    q.dialText = style(20, 400, ink);
    q.entryModeIcon = themeArgb(0xFF00B26B);
    q.hourMinuteSelected = themeArgb(0xFF00B26B);
    q.hourMinuteUnselected = pick(0xFF141414, 0xFFFFFFFF);
    q.hourMinuteText = style(42, 400, 0xFFFFFFFF);
    // Copying is deleted, so the return relies on the private move constructor, which make() can
    // reach as a member.
    return t;
}

const AppTheme &AppTheme::dark()
{
    static const AppTheme t = make(true);
    return t;
}

const AppTheme &AppTheme::light()
{
    static const AppTheme t = make(false);
    return t;
}

QPalette AppTheme::palette() const
{
    // Roles not set here stay unset, and a widget given this palette takes them from its parent or
    // the application.
    QPalette p;
    const QColor ink = colors.onBackground;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, ink);
    // Base and Button both use colors.secondary, so changing that role recolours entry fields and
    // buttons together.
    p.setColor(QPalette::Base, colors.secondary);
    p.setColor(QPalette::AlternateBase, tableRow);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::PlaceholderText, themeArgb(0xFFBCBCBC));
    p.setColor(QPalette::Button, colors.secondary);
    p.setColor(QPalette::ButtonText, colors.onSecondary);
    p.setColor(QPalette::Highlight, colors.primary);
    p.setColor(QPalette::HighlightedText, themeArgb(0xFFFFFFFF));
    p.setColor(QPalette::ToolTipBase, themeArgb(0xFF444444));
    p.setColor(QPalette::ToolTipText, themeArgb(0xFFFFFFFF));
    p.setColor(QPalette::Link, colors.primary);
    // The calls without a group set the active, inactive and disabled colours at once, so the
    // disabled ones must come last or they would be overwritten. In the dark theme Text is first
    // white in all three groups, then 0xFF444444 when disabled.
    p.setColor(QPalette::Disabled, QPalette::Text, themeArgb(isDark() ? 0xFF444444 : 0xFFBCBCBC));
    p.setColor(QPalette::Disabled, QPalette::WindowText, themeArgb(isDark() ? 0xFF444444 : 0xFFBCBCBC));
    return p;
}
