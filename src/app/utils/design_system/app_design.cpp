/*
 * Builds the dark, light and fallback themes and turns their text slots into text styles. Each
 * instance is made on the first call of its accessor and kept as a function-local static, so its
 * address stays the same and isDark() can compare addresses. The light theme starts as a full dark
 * one and overrides part of it. The style methods h0() to c3() go through getStyle(), which fills
 * in what the caller left open from the slot and the text colour.
 */
#include "app/utils/design_system/app_design.h"

namespace {
// fromRgba() keeps the top byte as alpha, which QColor's QRgb constructor would ignore: 0xFF00B26B
// is opaque with red 0, green 178, blue 107.
QColor argb(quint32 v) { return QColor::fromRgba(v); }
} // namespace

AppDesign AppDesign::makeDark()
{
    AppDesign d;
    d.primary = argb(0xFF00B26B);
    d.primaryDark = argb(0xFF00633C);
    d.accent = argb(0xFFD4E167);
    d.text = argb(0xFFFFFFFF);
    d.background = argb(0xFF141414);
    d.neutral1 = argb(0xFF222222);
    d.border = argb(0xFF444444);
    d.divider = argb(0xFF888888);
    d.hint = argb(0xFFBCBCBC);
    d.inverseSurface = argb(0xFFDCDCDC);
    d.inverseBackground = argb(0xFFECE6F0);
    d.contrast = argb(0xFF000000);
    d.danger = argb(0xFFD72736);
    d.dangerDeep = argb(0xFF49000F);
    d.dangerDark = argb(0xFF5C0000);
    d.alert = argb(0xFFEAB42A);
    d.alertDeep = argb(0xFF966F15);
    d.alertDark = argb(0xFF8E5500);
    d.info = argb(0xFF50788A);
    d.card = argb(0xFF163134);
    d.successDark = argb(0xFF006321);
    d.alertMuted = argb(0xFFB28000);
    d.dangerCard = argb(0xFF5C0000);
    d.alertCard = argb(0xFF8E5500);
    d.dangerStrong = argb(0xFFB20000);
    d.iconBackground = argb(0xFF141414);
    d.surface = argb(0xFF222222);
    d.hover = argb(0xFF444444);
    d.white = argb(0xFFFFFFFF);
    d.black = argb(0xFF000000);
    d.disabled = argb(0xFF444444);
    d.secondaryText = argb(0xFF888888);
    d.drawerBorder = argb(0xFFFFFFFF);
    d.outline = argb(0xFFBCBCBC);
    d.fontFamily = kFontFamily;
    // Size, weight and letter spacing; {} leaves the spacing at its default.
    d.h0Slot = {40, 500, {}};
    d.h1Slot = {32, 500, {}};
    d.h2Slot = {28, 500, {}};
    d.h3Slot = {24, 500, {}};
    d.h4Slot = {20, 500, {}};
    d.p1Slot = {16, 500, 0.5};
    d.p2Slot = {12, 500, 0.5};
    d.c0Slot = {77, 900, {}};
    d.c1Slot = {66, 900, {}};
    d.c2Slot = {55, 900, {}};
    d.c3Slot = {48, 900, {}};
    return d;
}

AppDesign AppDesign::makeLight()
{
    // Tokens not set below keep their dark value, for example primary and danger, so a change to
    // one of those in makeDark() reaches both themes.
    AppDesign d = makeDark();
    d.text = argb(0xFF141414);
    d.background = argb(0xFFECE6F0);
    d.neutral1 = argb(0xFF888888);
    d.divider = argb(0xFFDCDCDC);
    d.inverseSurface = argb(0xFF222222);
    d.inverseBackground = argb(0xFF141414);
    d.contrast = argb(0xFFFFFFFF);
    d.alertMuted = argb(0xFF8E5500);
    d.dangerCard = argb(0xFFB20000);
    d.alertCard = argb(0xFFB38000);
    d.iconBackground = argb(0xFFECE6F0);
    d.surface = argb(0xFFFFFFFF);
    d.hover = argb(0xFFDCDCDC);
    d.disabled = argb(0xFFBCBCBC);
    d.drawerBorder = argb(0xFFECE6F0);
    d.outline = argb(0xFF444444);
    // The light headings and body text take the surrounding weight.
    for (TextSlot *s : {&d.h0Slot, &d.h1Slot, &d.h2Slot, &d.h3Slot, &d.h4Slot, &d.p1Slot, &d.p2Slot})
        s->weight.reset();
    return d;
}

AppDesign AppDesign::makeFallback()
{
    AppDesign d;
    // Order matters here, because the loop below colours by position. white is the 29th entry and
    // black the 30th, so everything up to white becomes opaque white, while black, disabled,
    // secondaryText, drawerBorder and outline become opaque black.
    QColor *tokens[] = {&d.primary, &d.primaryDark, &d.accent, &d.text, &d.background,
        &d.neutral1, &d.border, &d.divider, &d.hint, &d.inverseSurface, &d.inverseBackground,
        &d.contrast, &d.danger, &d.dangerDeep, &d.dangerDark, &d.alert, &d.alertDeep,
        &d.alertDark, &d.info, &d.card, &d.successDark, &d.alertMuted, &d.dangerCard,
        &d.alertCard, &d.dangerStrong, &d.iconBackground, &d.surface, &d.hover, &d.white,
        &d.black, &d.disabled, &d.secondaryText, &d.drawerBorder, &d.outline};
    int i = 0;
    for (QColor *c : tokens)
        *c = argb(++i <= 29 ? 0xFFFFFFFF : 0xFF000000);
    d.fontFamily = kFontFamily;
    return d;
}

const AppDesign &AppDesign::dark()
{
    static const AppDesign d = makeDark();
    return d;
}

const AppDesign &AppDesign::light()
{
    static const AppDesign d = makeLight();
    return d;
}

const AppDesign &AppDesign::fallback()
{
    static const AppDesign d = makeFallback();
    return d;
}

TextStyle AppDesign::getStyle(const TextSlot &slot, OptColor color, OptWeight fontWeight) const
{
    TextStyle s;
    // No colour given means the theme's text token, so the same call yields 0xFFFFFFFF in the dark
    // theme and 0xFF141414 in the light one.
    s.color = color.value_or(text);
    s.size = slot.size;
    // A caller's weight wins over the slot's. In the light theme h2() without one gets no weight
    // at all, since its slot was reset, while c1() still gets 900.
    s.weight = fontWeight ? fontWeight : slot.weight;
    s.letterSpacing = slot.letterSpacing;
    s.family = kFontFamily;
    return s;
}

TextStyle AppDesign::h0() const { return getStyle(h0Slot, {}, {}); }
TextStyle AppDesign::h2(OptColor c, OptWeight w) const { return getStyle(h2Slot, c, w); }
TextStyle AppDesign::h3(OptColor c, OptWeight w) const { return getStyle(h3Slot, c, w); }
TextStyle AppDesign::h4(OptColor c, OptWeight w) const { return getStyle(h4Slot, c, w); }
TextStyle AppDesign::p1(OptColor c, OptWeight w) const { return getStyle(p1Slot, c, w); }
TextStyle AppDesign::p2(OptColor c, OptWeight w) const { return getStyle(p2Slot, c, w); }
TextStyle AppDesign::c1(OptColor c) const { return getStyle(c1Slot, c, {}); }
TextStyle AppDesign::c2(OptColor c) const { return getStyle(c2Slot, c, {}); }
TextStyle AppDesign::c3(OptColor c, OptWeight w) const { return getStyle(c3Slot, c, w); }
