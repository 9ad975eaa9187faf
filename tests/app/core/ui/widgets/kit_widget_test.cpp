#include "app/core/ui/widgets/kit_widget.h"
#include "app/core/ui/widgets/no_connection_core.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Counts its builds and remembers what it built with.
class Probe : public KitWidget
{
public:
    using KitWidget::KitWidget;
    int builds = 0;
    WidthTier seenTier = WidthTier::medium;
    const AppDesign *seenDesign = nullptr;

protected:
    void rebuild() override
    {
        ++builds;
        seenTier = tier();
        seenDesign = &design();
        KitWidget::rebuild();
    }
};

struct Look
{
    int width;
    bool dark;
    WidthTier tier;
};

const Look kLooks[] = {
    {800, true, WidthTier::narrow},  {800, false, WidthTier::narrow}, {1280, true, WidthTier::medium},
    {1280, false, WidthTier::medium}, {1920, true, WidthTier::wide},   {1920, false, WidthTier::wide},
};

const AppDesign &designFor(bool dark) { return dark ? AppDesign::dark() : AppDesign::light(); }

} // namespace

TEST(KitWidget, BuiltDetachedAndPlacedLaterItLooksLikeOneBuiltInPlace)
{
    for (const Look &look : kLooks) {
        SCOPED_TRACE(testing::Message() << look.width << (look.dark ? " dark" : " light"));
        KitHost host(look.width, look.dark);
        auto *inPlace = host.add(new NoConnectionCore(false, host.page()));

        // A page as screens build it: a plain container, built before it is
        // placed, holding the kit widget two levels down.
        auto *page = new QWidget;
        auto *inner = new QWidget(page);
        (new QVBoxLayout(page))->addWidget(inner);
        auto *detached = new NoConnectionCore(false, inner);
        (new QVBoxLayout(inner))->addWidget(detached);
        host.add(page);

        for (NoConnectionCore *view : {inPlace, detached}) {
            EXPECT_EQ(view->builtDesign(), &designFor(look.dark));
            EXPECT_EQ(view->builtTier(), look.tier);
        }
        EXPECT_EQ(detached->titleLabel()->font().pixelSize(), inPlace->titleLabel()->font().pixelSize());
        EXPECT_EQ(detached->titleLabel()->palette().color(QPalette::WindowText), designFor(look.dark).secondaryText);
        EXPECT_EQ(detached->hintLabel()->font().pixelSize(), inPlace->hintLabel()->font().pixelSize());
        EXPECT_EQ(detached->picture()->size(), inPlace->picture()->size());
    }
}

TEST(KitWidget, MovedToAnotherWindowItTakesThatWindowsDesignAndTier)
{
    KitHost narrowDark(800, true);
    KitHost wideLight(1920, false);
    auto *probe = narrowDark.add(new Probe);
    ASSERT_EQ(probe->seenTier, WidthTier::narrow);
    ASSERT_EQ(probe->seenDesign, &AppDesign::dark());

    // Moved inside a plain container, so only the container hears of its
    // new parent.
    auto *holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(probe);
    wideLight.add(holder);
    EXPECT_EQ(probe->seenTier, WidthTier::wide);
    EXPECT_EQ(probe->seenDesign, &AppDesign::light());
}

TEST(KitWidget, ItBuildsAgainOnlyWhenWhatItBuiltWithChanged)
{
    KitHost host(1280, true);
    auto *probe = host.add(new Probe);
    const int builds = probe->builds;

    // Shown again, resized within the tier: nothing to do.
    probe->hide();
    probe->show();
    host.setWidth(1500);
    EXPECT_EQ(probe->builds, builds);

    // A hidden widget follows the window across a tier, and a theme switch.
    probe->hide();
    host.setWidth(1920);
    EXPECT_EQ(probe->seenTier, WidthTier::wide);
    host.design()->setDesign(AppDesign::light(), AppTheme::light());
    EXPECT_EQ(probe->seenDesign, &AppDesign::light());
    probe->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->builds, builds + 2);
}

// A page shown under another in a stack (as the block diagram keeps its
// no-connection view) still sizes the stack: after the window crosses a
// width class it asks for what one built at the new width asks for.
TEST(KitWidget, HiddenUnderAStackAfterAResizeItSizesTheStackAsOneBuiltAtThatWidth)
{
    const auto stackIn = [](KitHost &host) {
        auto *page = new QWidget;
        auto *stack = new QStackedLayout(page);
        stack->addWidget(new QWidget);
        stack->addWidget(new NoConnectionCore(true));
        host.add(page);
        return page;
    };
    for (auto [from, to] : {std::pair{1920, 800}, std::pair{800, 1920}, std::pair{1280, 800}, std::pair{800, 1280}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        KitHost fresh(to);
        const QWidget *expected = stackIn(fresh);
        KitHost resized(from);
        QWidget *again = stackIn(resized);
        resized.setWidth(to);
        QCoreApplication::processEvents();
        EXPECT_EQ(again->sizeHint(), expected->sizeHint());
        EXPECT_EQ(again->minimumSizeHint(), expected->minimumSizeHint());
    }
}
