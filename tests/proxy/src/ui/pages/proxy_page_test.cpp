/*
 * Checks the proxy settings page by clicking its controls and reading back what they show. One
 * fixture holds a page in a bare host and condenses its ticks and its save button into a short
 * string, which a table of taps is compared with step by step. The steps share one page, so each
 * expectation rests on the taps before it. A second fixture reaches the page by its route in a
 * settings window and measures the fields at three window widths.
 */
#include "proxy/src/ui/pages/proxy_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/widgets/settings_card.h"
#include "proxy/src/interactor/proxy_controller.h"
#include "proxy/src/ui/components/proxy_components.h"
#include "support/kit_host.h"
#include "support/settings_pages_host.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

class ProxyPageTest : public ::testing::Test
{
public:
    ProxyPageTest() : page(host.add(new ProxyPage(std::make_shared<ProxyController>()))) {}

    // Modes 1 and 2 have their own cases; any other number gives the automatic box, so 3 is served
    // by the default.
    CheckboxWithLabelCore *modeBox(int mode) const
    {
        switch (mode) {
        case 1: return page->manual()->enableBox();
        case 2: return page->script()->enableBox();
        default: return page->automatic()->enableBox();
        }
    }
    CheckboxWithLabelCore *authenticated() const { return page->manual()->authenticatedBox(); }
    QList<TextFieldCore *> manualFields() const
    {
        return {page->manual()->portField(), page->manual()->userField(), page->manual()->passwordField()};
    }
    // True only when all three fields are enabled; a single closed one is enough for false.
    bool manualFieldsEnabled() const
    {
        const QList<TextFieldCore *> fields = manualFields();
        return std::all_of(fields.begin(), fields.end(), [](TextFieldCore *f) { return f->props().enabled; });
    }
    // What the page shows: mode boxes ticked, authenticated, the save button.
    QString shown() const
    {
        // With manual ticked, no authentication and save enabled this gives "1-- open save"; a
        // fresh page gives "--- open idle".
        QString s;
        for (int mode = 1; mode <= 3; ++mode)
            s += modeBox(mode)->props().value ? QString::number(mode) : QStringLiteral("-");
        s += authenticated()->props().value ? QStringLiteral(" auth") : QStringLiteral(" open");
        s += page->saveButton()->props().enabled ? QStringLiteral(" save") : QStringLiteral(" idle");
        return s;
    }

    // Must stay declared before page: members are built in this order, and the initializer of page
    // already calls host.add().
    KitHost host;
    ProxyPage *page;
};

TEST_F(ProxyPageTest, TheModesActAsOneChoiceAndSaveFollowsThem)
{
    struct Step {
        std::function<void(ProxyPageTest &)> tap;
        QString shown;
        bool manualFields;
        bool scriptField;
    };
    const auto box = [](int mode) { return [mode](ProxyPageTest &t) { click(t.modeBox(mode)); }; };
    const auto auth = [](ProxyPageTest &t) { click(t.authenticated()); };
    // The empty function in the first row means no tap, so that row checks the page as it first
    // appears. The script field is expected closed in just one row, the one where mode 2 is
    // ticked.
    const std::vector<Step> steps{
        {{}, "--- open idle", true, true},
        {box(1), "1-- open save", false, true},    // manual without authentication: fields closed
        {box(1), "1-- open save", false, true},    // a ticked mode stays ticked
        {auth, "1-- auth save", true, true},       // authentication opens them
        {box(2), "-2- open save", true, false},    // another mode clears the authentication
        {auth, "--- auth save", true, true},       // back to none; only authentication keeps save
        {box(3), "--3 open save", true, true},
        {auth, "--- auth save", true, true},
        {auth, "--- open idle", true, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The trace names the failing row. After a failure the loop goes on, so look at the first
        // row reported: later ones start from the state it left.
        SCOPED_TRACE(i);
        if (steps[i].tap)
            steps[i].tap(*this);
        EXPECT_EQ(shown(), steps[i].shown);
        EXPECT_EQ(manualFieldsEnabled(), steps[i].manualFields);
        EXPECT_EQ(page->script()->scriptField()->props().enabled, steps[i].scriptField);
    }
    EXPECT_TRUE(page->manual()->passwordField()->props().isPassword);
}

TEST_F(ProxyPageTest, TheChosenModesTitleIsUnderlinedAndSaveDoesNothing)
{
    click(modeBox(2));
    EXPECT_TRUE(page->title(2)->isActive());
    EXPECT_FALSE(page->title(1)->isActive());
    // The title turns active at once but its underline fades in, so the opacity has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return page->title(2)->underlineOpacity() == 1.0; }));
    click(modeBox(3));
    ASSERT_TRUE(waitUntil([&] {
        return page->title(2)->underlineOpacity() == 0.0 && page->title(3)->underlineOpacity() == 1.0;
    }));
    // Typed texts and the press go nowhere and change nothing.
    page->script()->scriptField()->setText(QStringLiteral("http://proxy.invalid/x.pac"));
    // Taken after the text is set, so the comparison below covers the press alone.
    const QString before = shown();
    click(page->saveButton());
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(page->controller()->proxyMode(), ProxyController::automatic);
}

class ProxyRouteTest : public SettingsPagesHost
{
};

TEST_F(ProxyRouteTest, EveryFieldIs225WideAndWhollyInTheWindowAtEachWidth)
{
    ProxyPage *page = go<ProxyPage>(QStringLiteral("/proxy/"));
    ASSERT_NE(page, nullptr);
    for (const int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        // Gives the layout time to follow the new size before any geometry is read.
        pumpEvents(std::chrono::milliseconds(100));
        for (TextFieldCore *field : {page->manual()->portField(), page->manual()->userField(),
                                     page->manual()->passwordField(), page->script()->scriptField()}) {
            SCOPED_TRACE(field->props().label.toStdString());
            EXPECT_EQ(field->props().width, 225);
            // The width asked for and the width the layout gave are compared separately, since a
            // layout can squeeze a widget.
            EXPECT_EQ(field->width(), 225);
            // The field's rectangle in window coordinates; at a width of 800 a field of 225 fits
            // only if its x lies between 0 and 575.
            const QRect inWindow(field->mapTo(window.get(), QPoint()), field->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << inWindow.x() << "+" << inWindow.width();
        }
        const QRect card(page->card()->mapTo(window.get(), QPoint()), page->card()->size());
        EXPECT_TRUE(window->rect().contains(card)) << card.x() << "+" << card.width();
    }
}

} // namespace
