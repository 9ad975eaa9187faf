#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/tutorial/tutorial_images_carrousel.h"
#include "app/core/ui/tutorial/tutorial_pager.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/tutorial/tutorial_data.h"
#include "support/kit_host.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void tapOn(QWidget *widget, QPoint at = {})
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

struct Dialog
{
    explicit Dialog(const char *key, bool showSkip = true, int width = 1280) : host(width)
    {
        popup = host.add(new TutorialPopupCore(*TutorialData::pagesFor(QString::fromLatin1(key)), [this] { ++closes; },
                                               showSkip));
    }
    TutorialContentCore *current() const { return popup->page(popup->currentPage()); }
    bool settledOn(int page) const { return popup->currentPage() == page && !popup->pager()->isAnimating(); }

    KitHost host;
    TutorialPopupCore *popup = nullptr;
    int closes = 0;
};

} // namespace

TEST(TutorialPopupCore, OnePageTutorialClosesFromItsOnlyPage)
{
    Dialog dialog("block_monitoring");
    TutorialContentCore *page = dialog.current();
    EXPECT_EQ(page->mainButton()->props().label, QStringLiteral("Fechar"));
    EXPECT_FALSE(page->previousButton()->isVisibleTo(page));
    ASSERT_TRUE(page->skipButton());

    // Three pictures, three dots: the third dot shows the third text.
    TutorialDotIndicator *dots = page->carrousel()->dots();
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->count(), 3);
    tapOn(dots, dots->dotCenter(2));
    ASSERT_TRUE(waitUntil([&] { return page->currentImage() == 2; }));
    EXPECT_EQ(page->textLabel()->text(), TutorialData::pagesFor("block_monitoring")->at(0).getText(2));
    EXPECT_EQ(dots->currentIndex(), 2);

    tapOn(page->mainButton());
    EXPECT_EQ(dialog.closes, 1);
    tapOn(page->closeButton());
    tapOn(page->skipButton());
    EXPECT_EQ(dialog.closes, 3);
}

TEST(TutorialPopupCore, PagesForwardAndBack)
{
    Dialog dialog("home", false);
    ASSERT_EQ(dialog.popup->pageCount(), 4);
    EXPECT_FALSE(dialog.current()->skipButton()) << "asked for: no skip";
    // One picture: no dots.
    EXPECT_FALSE(dialog.current()->carrousel()->dots());
    for (int page = 1; page < 4; ++page) {
        EXPECT_EQ(dialog.current()->mainButton()->props().label, QStringLiteral("Próximo"));
        tapOn(dialog.current()->mainButton());
        ASSERT_TRUE(waitUntil([&] { return dialog.settledOn(page); })) << page;
        EXPECT_TRUE(dialog.current()->previousButton()->isVisibleTo(dialog.current()));
    }
    EXPECT_EQ(dialog.current()->mainButton()->props().label, QStringLiteral("Fechar"));
    tapOn(dialog.current()->previousButton());
    ASSERT_TRUE(waitUntil([&] { return dialog.settledOn(2); }));
    EXPECT_EQ(dialog.current()->mainButton()->props().label, QStringLiteral("Próximo"));
    EXPECT_EQ(dialog.closes, 0);
}

TEST(TutorialPopupCore, ListScreenLeadsOnToTheListTutorial)
{
    KitHost host;
    DialogRoute *first = TutorialPopupCore::open(host.add(new QWidget), *TutorialData::pagesFor("status_history"), false);
    ASSERT_TRUE(first);
    auto *popup = qobject_cast<TutorialPopupCore *>(first->content());
    ASSERT_TRUE(popup);
    bool firstClosed = false;
    QObject::connect(first, &DialogRoute::finished, [&] { firstClosed = true; });
    ButtonCore *main = popup->page(0)->mainButton();
    EXPECT_EQ(main->props().label, QStringLiteral("Como usar Listas"));
    tapOn(main);
    ASSERT_TRUE(waitUntil([&] { return firstClosed; }));

    DialogHost *dialogs = DialogHost::of(host.add(new QWidget));
    ASSERT_TRUE(waitUntil([&] { return dialogs->top() && dialogs->top() != first; }));
    auto *lists = qobject_cast<TutorialPopupCore *>(dialogs->top()->content());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->pageCount(), 2);
    ASSERT_TRUE(lists->page(0)->skipButton());
    EXPECT_EQ(dialogs->top()->options().barrierLabel, QStringLiteral("Tutorial"));
    tapOn(lists->page(0)->skipButton());
    ASSERT_TRUE(waitUntil([&] { return !dialogs->top(); }));
}
