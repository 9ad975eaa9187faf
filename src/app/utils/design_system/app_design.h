#pragma once

#include "app/utils/design_system/text_style.h"

#include <QColor>
#include <QString>

// The colour tokens, the font family and the text-style slots of one theme.
// The three instances are constants built once; widgets compare them by
// identity to tell a theme switch.
class AppDesign {
public:
    static const AppDesign &dark();
    static const AppDesign &light();
    // Used when no DesignSystem stands above the asking widget.
    static const AppDesign &fallback();

    static inline const QString kFontFamily = QStringLiteral("CorvaneSans");

    QColor primary, primaryDark, accent, text, background, neutral1, border, divider, hint,
        inverseSurface, inverseBackground, contrast, danger, dangerDeep, dangerDark, alert,
        alertDeep, alertDark, info, card, successDark, alertMuted, dangerCard, alertCard,
        dangerStrong, iconBackground, surface, hover, white, black, disabled, secondaryText,
        drawerBorder, outline;

    QString fontFamily;

    TextSlot h0Slot, h1Slot, h2Slot, h3Slot, h4Slot, p1Slot, p2Slot, c0Slot, c1Slot, c2Slot,
        c3Slot;

    using OptColor = std::optional<QColor>;
    using OptWeight = std::optional<int>;

    TextStyle h0() const;
    TextStyle h2(OptColor color = {}, OptWeight fontWeight = {}) const;
    TextStyle h3(OptColor color = {}, OptWeight fontWeight = {}) const;
    TextStyle h4(OptColor color = {}, OptWeight fontWeight = {}) const;
    TextStyle p1(OptColor color = {}, OptWeight fontWeight = {}) const;
    TextStyle p2(OptColor color = {}, OptWeight fontWeight = {}) const;
    TextStyle c1(OptColor color) const;
    TextStyle c2(OptColor color) const;
    TextStyle c3(OptColor color, OptWeight fontWeight = {}) const;

    bool isDark() const { return this == &dark(); }

    AppDesign(const AppDesign &) = delete;
    AppDesign &operator=(const AppDesign &) = delete;

private:
    AppDesign() = default;
    TextStyle getStyle(const TextSlot &slot, OptColor color, OptWeight fontWeight) const;
    static AppDesign makeDark();
    static AppDesign makeLight();
    static AppDesign makeFallback();
    AppDesign(AppDesign &&) = default;
};
