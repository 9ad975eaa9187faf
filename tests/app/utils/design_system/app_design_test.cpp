/*
 * Checks the design layer from its values up to what is drawn: colour tokens and text styles of
 * both themes, the fallback design, width tiers, the bundled font and the change of theme. Widgets
 * find their design through DesignSystem::of, and a rebuild event tells them when the design or
 * the tier has changed. The tests on live widgets go through KitHost, whose width and theme they
 * set. Designs are compared by address, because a design is recognised as the same object and not
 * by equal colours.
 */
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/utils/design_system/app_design.h"
#include "app/utils/design_system/app_fonts.h"
#include "app/utils/design_system/design_system.h"
#include "app/utils/design_system/width_tier.h"
#include "support/kit_host.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QVariantAnimation>

#include <tuple>
#include <gtest/gtest.h>

namespace {

// One row of the colour table. The pointer to member lets the same row read its token from either
// theme, and the numbers are in Qt's AARRGGBB order, so a leading FF means opaque.
struct TokenCase {
    const char *name;
    QColor AppDesign::*token;
    quint32 dark;
    quint32 light;
};

// The last two rows, primary and danger, have the same value in both themes; the others differ.
TEST(AppDesign, TokensDifferingBetweenThemes)
{
    const TokenCase cases[] = {
        {"text", &AppDesign::text, 0xFFFFFFFF, 0xFF141414},
        {"background", &AppDesign::background, 0xFF141414, 0xFFECE6F0},
        {"neutral1", &AppDesign::neutral1, 0xFF222222, 0xFF888888},
        {"divider", &AppDesign::divider, 0xFF888888, 0xFFDCDCDC},
        {"surface", &AppDesign::surface, 0xFF222222, 0xFFFFFFFF},
        {"disabled", &AppDesign::disabled, 0xFF444444, 0xFFBCBCBC},
        {"outline", &AppDesign::outline, 0xFFBCBCBC, 0xFF444444},
        {"alertCard", &AppDesign::alertCard, 0xFF8E5500, 0xFFB38000},
        {"primary", &AppDesign::primary, 0xFF00B26B, 0xFF00B26B},
        {"danger", &AppDesign::danger, 0xFFD72736, 0xFFD72736},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((AppDesign::dark().*c.token).rgba(), c.dark) << c.name;
        EXPECT_EQ((AppDesign::light().*c.token).rgba(), c.light) << c.name;
    }
}

TEST(AppDesign, StyleAccessors)
{
    // Without a colour the accessor takes the text token.
    EXPECT_EQ(AppDesign::dark().p2().color.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(AppDesign::light().h3().color.rgba(), 0xFF141414u);

    // An empty colour still selects the text token when a weight is given, and that weight
    // replaces the style's own.
    const TextStyle p1 = AppDesign::light().p1({}, 900);
    EXPECT_EQ(p1.size, 16);
    EXPECT_EQ(p1.weight, 900);
    EXPECT_EQ(p1.letterSpacing, 0.5);
    EXPECT_EQ(p1.family, QStringLiteral("CorvaneSans"));
    EXPECT_EQ(p1.color.rgba(), 0xFF141414u);

    // The dark headings are a step heavier; the light ones inherit the weight.
    EXPECT_EQ(AppDesign::dark().h4().weight, 500);
    EXPECT_FALSE(AppDesign::light().h4().weight.has_value());
    EXPECT_EQ(AppDesign::light().c3(Qt::red).weight, 900);
    EXPECT_EQ(AppDesign::light().c3(Qt::red).color, QColor(Qt::red));
}

TEST(AppDesign, FallbackOutsideAnyDesignSystem)
{
    // The widget has no parent, so the lookup finds no DesignSystem above it and returns the
    // shared fallback object.
    QWidget alone;
    const AppDesign &d = DesignSystem::of(&alone);
    EXPECT_EQ(&d, &AppDesign::fallback());
    // The slots are sampled on both sides of the change in colour: 1, 28 and 29 are white, 30 and
    // 34 are black.
    EXPECT_EQ(d.primary.rgba(), 0xFFFFFFFFu);   // slot 1
    EXPECT_EQ(d.hover.rgba(), 0xFFFFFFFFu);     // slot 28
    EXPECT_EQ(d.white.rgba(), 0xFFFFFFFFu);     // slot 29
    EXPECT_EQ(d.black.rgba(), 0xFF000000u);     // slot 30
    EXPECT_EQ(d.outline.rgba(), 0xFF000000u);   // slot 34
    // The size is unset here, not zero, so test it before reading it. The font family is filled in
    // even so.
    EXPECT_FALSE(d.p1().size.has_value());
    EXPECT_EQ(d.p1().family, QStringLiteral("CorvaneSans"));
}

TEST(WidthTier, Boundaries)
{
    // Lower bounds belong to the wider tier: 1023 is narrow and 1024 medium, 1919 is medium and
    // 1920 wide.
    const std::pair<int, WidthTier> cases[] = {{800, WidthTier::narrow}, {1023, WidthTier::narrow},
        {1024, WidthTier::medium}, {1919, WidthTier::medium}, {1920, WidthTier::wide}, {2560, WidthTier::wide}};
    for (const auto &[width, tier] : cases)
        EXPECT_EQ(widthTierFor(width), tier) << width;
}

// Counts rebuild events, like a kit widget would act on them.
class RebuildCounter : public QWidget {
public:
    using QWidget::QWidget;
    int rebuilds = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == DesignSystem::rebuildEventType())
            ++rebuilds;
        // The event is still passed on, so counting does not change how the widget handles it.
        return QWidget::event(e);
    }
};

TEST(DesignSystem, RebuildsDependentsOnNewDesignOrTier)
{
    KitHost host(1280, true);
    auto *probe = host.add(new RebuildCounter);
    EXPECT_EQ(&DesignSystem::of(probe), &AppDesign::dark());

    host.design()->setDesign(AppDesign::dark(), AppTheme::dark()); // same object
    EXPECT_EQ(probe->rebuilds, 0);
    host.design()->setDesign(AppDesign::light(), AppTheme::light());
    EXPECT_EQ(probe->rebuilds, 1);
    EXPECT_EQ(&DesignSystem::of(probe), &AppDesign::light());

    // 1300 lies in the medium range with the initial 1280, so nothing is sent; 900 crosses into
    // narrow and causes one more rebuild.
    host.setWidth(1300); // same tier
    EXPECT_EQ(probe->rebuilds, 1);
    host.setWidth(900);
    EXPECT_EQ(probe->rebuilds, 2);
}

TEST(AppFonts, DesignFamilyResolvesToBundledFace)
{
    KitHost host;
    ASSERT_TRUE(AppFonts::installed());
    QFont f(QStringLiteral("CorvaneSans"));
    for (int weight : {400, 500, 600, 700, 900}) {
        f.setWeight(static_cast<QFont::Weight>(weight));
        // QFontInfo describes the font that was matched, not the one asked for. This shows both
        // the replaced family and that a face exists for the weight, where QFont would just repeat
        // the request.
        const QFontInfo info(f);
        EXPECT_EQ(info.family(), QStringLiteral("Inter Plain")) << weight;
        EXPECT_EQ(info.weight(), weight);
    }
}

// The glyphs `label` draws for its text (one line, one font), beside the
// glyphs its font holds for each character on its own and for "×".
struct DrawnGlyphs {
    QList<quint32> drawn;
    QList<quint32> own;
    quint32 times = 0;
};
// Compares the laid-out text, where the font may substitute glyphs, with a plain lookup of one
// character at a time. Without a substitution both lists are equal. The result stays empty when
// the text does not form exactly one run, so callers must check for that.
DrawnGlyphs glyphsOf(const QLabel *label)
{
    DrawnGlyphs result;
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Several runs could use different fonts, and glyph indexes from different fonts cannot be
    // compared.
    if (runs.size() != 1)
        return result;
    result.drawn = runs.first().glyphIndexes();
    const QRawFont font = runs.first().rawFont();
    for (const QChar c : label->text())
        result.own += font.glyphIndexesForString(QString(c));
    // Gives 0 when the lookup returns no glyph; index 0 is also the missing glyph, so the caller
    // tests for it.
    result.times = font.glyphIndexesForString(QStringLiteral("\u00D7")).value(0);
    return result;
}

} // namespace

// Paths, addresses and what the user typed are drawn as their own
// characters: the interface font rewrites no "x" between digits as a
// multiplication sign, nor "->" as an arrow, in a dialog's title or text.
TEST(AppFonts, ADialogDrawsEachCharacterAsItself)
{
    KitHost host(1280, false);
    const QString path = QStringLiteral("/sys/devices/platform/f0x11c-cpu0/tty/ttyUSB0");
    const QString arrow = QStringLiteral("Porta 2x3 -> 10x20");
    DialogRoute *route = showDialog(host.page(), new PopupCore({.title = arrow,
                                                                .subtitle = path,
                                                                .primaryText = QStringLiteral("OK")}));
    ASSERT_NE(route, nullptr);
    QCoreApplication::processEvents();
    QList<QLabel *> labels;
    for (QLabel *label : route->content()->findChildren<QLabel *>())
        if (label->text() == path || label->text() == arrow)
            labels << label;
    // Both texts must be found, because with no labels the loop below would pass without checking
    // anything.
    ASSERT_EQ(labels.size(), 2);
    for (QLabel *label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        const DrawnGlyphs glyphs = glyphsOf(label);
        // Two empty lists would compare equal, so an empty result has to fail here first.
        ASSERT_FALSE(glyphs.own.isEmpty());
        ASSERT_NE(glyphs.times, 0u);
        EXPECT_FALSE(glyphs.drawn.contains(glyphs.times)) << "a multiplication sign is drawn";
        EXPECT_EQ(glyphs.drawn, glyphs.own);
    }
    route->close();
}

TEST(DesignSystem, ANewThemeEasesTheToolkitColoursIn200MsWhileTheTokensSwitchAtOnce)
{
    KitHost host(1280, true);
    auto *probe = host.add(new RebuildCounter);
    auto *transition = host.design()->findChild<QVariantAnimation *>("themeTransition");
    ASSERT_NE(transition, nullptr);
    const QColor from = AppTheme::dark().palette().color(QPalette::Window);
    const QColor to = AppTheme::light().palette().color(QPalette::Window);
    // With equal colours the checks halfway and at the end would prove nothing.
    ASSERT_NE(from, to);

    host.design()->setDesign(AppDesign::light(), AppTheme::light());
    EXPECT_EQ(&DesignSystem::of(probe), &AppDesign::light());
    EXPECT_EQ(probe->rebuilds, 1);
    ASSERT_TRUE(host.design()->isThemeTransitioning());
    EXPECT_EQ(transition->duration(), 200);
    EXPECT_EQ(transition->easingCurve().type(), QEasingCurve::Linear);
    // Reads the palette anew on each call, since the running transition keeps changing it.
    const auto window = [&] { return host.design()->palette().color(QPalette::Window); };
    EXPECT_EQ(window(), from);
    // Moves the animation by hand instead of waiting. At 100 of 200 ms a linear curve is exactly
    // halfway.
    transition->setCurrentTime(100);
    const QColor half = window();
    // The tolerance of 1 allows for rounding: channels of 21 and 236, for example, average 128.5,
    // so 128 and 129 both pass.
    for (auto [a, b, c] : {std::tuple{from.red(), to.red(), half.red()}, std::tuple{from.green(), to.green(), half.green()},
                           std::tuple{from.blue(), to.blue(), half.blue()}})
        EXPECT_NEAR(c, (a + b) / 2.0, 1.0);
    // Setting the time to the full duration also finishes the animation, which ends the
    // transition.
    transition->setCurrentTime(200);
    EXPECT_EQ(window(), to);
    EXPECT_FALSE(host.design()->isThemeTransitioning());
}
