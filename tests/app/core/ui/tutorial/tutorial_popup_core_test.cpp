/*
 * Clicks through the tutorial dialog and checks its paging, its ways of closing, its pictures, its
 * colours and its fit in the window. Two tests place the popup straight into a host through the
 * Dialog fixture, which counts closes. The other popup tests use TutorialPopupCore::open and take
 * the popup from the returned route's content(). Page changes and the dialog's entrance are
 * animated, so the tests wait with waitUntil or pumpEvents before reading what the motion changes.
 */
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/tutorial/tutorial_images_carrousel.h"
#include "app/core/ui/tutorial/tutorial_pager.h"
#include "app/core/ui/tutorial/tutorial_assets.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/tutorial/tutorial_data.h"
#include "support/kit_host.h"
#include "support/wait_until.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A null point means the widget's centre, so (0, 0) itself cannot be asked for. The assertion
// leaves only this helper; the calling test carries on after it.
void tapOn(QWidget *widget, QPoint at = {})
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// A popup in its own host, with a count of how often it asked to be closed. The callback holds
// this object's address, so a Dialog must stay where it was built.
struct Dialog
{
    explicit Dialog(const char *key, bool showSkip = true, int width = 1280) : host(width)
    {
        // The result of pagesFor() is dereferenced at once, so the key must be one that has pages.
        popup = host.add(new TutorialPopupCore(*TutorialData::pagesFor(QString::fromLatin1(key)), [this] { ++closes; },
                                               showSkip));
    }
    TutorialContentCore *current() const { return popup->page(popup->currentPage()); }
    // Both halves are needed: the page number alone does not tell whether the pager is still
    // sliding.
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
    // Dots count from zero, so 2 is the third one, matching getText(2) below.
    tapOn(dots, dots->dotCenter(2));
    ASSERT_TRUE(waitUntil([&] { return page->currentImage() == 2; }));
    EXPECT_EQ(page->textLabel()->text(), TutorialData::pagesFor("block_monitoring")->at(0).getText(2));
    EXPECT_EQ(dots->currentIndex(), 2);

    tapOn(page->mainButton());
    EXPECT_EQ(dialog.closes, 1);
    tapOn(page->closeButton());
    tapOn(page->skipButton());
    // The callback only counts and the popup stays in its host, so it can be closed again and
    // again: one from the main button, then one each from the close and skip buttons.
    EXPECT_EQ(dialog.closes, 3);
}

TEST(TutorialPopupCore, PagesForwardAndBack)
{
    Dialog dialog("home", false);
    ASSERT_EQ(dialog.popup->pageCount(), 4);
    EXPECT_FALSE(dialog.current()->skipButton()) << "asked for: no skip";
    // One picture: no dots.
    EXPECT_FALSE(dialog.current()->carrousel()->dots());
    // Each round starts on page - 1 and ends on page. From page 0, three clicks pass through 1 and
    // 2 to 3, so the label is checked on pages 0 to 2 here and on the last page after the loop.
    for (int page = 1; page < 4; ++page) {
        EXPECT_EQ(dialog.current()->mainButton()->props().label, QStringLiteral("Próximo"));
        tapOn(dialog.current()->mainButton());
        // current() is looked up afresh after this, so the slide must be over before the next
        // button is fetched and clicked.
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
    // Connected before the click, so that the signal cannot be missed.
    QObject::connect(first, &DialogRoute::finished, [&] { firstClosed = true; });
    ButtonCore *main = popup->page(0)->mainButton();
    EXPECT_EQ(main->props().label, QStringLiteral("Como usar Listas"));
    tapOn(main);
    ASSERT_TRUE(waitUntil([&] { return firstClosed; }));

    DialogHost *dialogs = DialogHost::of(host.add(new QWidget));
    // The first route has finished by now, so its pointer is only compared, never followed. The
    // wait ends when a different dialog is on top.
    ASSERT_TRUE(waitUntil([&] { return dialogs->top() && dialogs->top() != first; }));
    auto *lists = qobject_cast<TutorialPopupCore *>(dialogs->top()->content());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->pageCount(), 2);
    // The list tutorial offers a skip button although the first dialog was opened with false.
    ASSERT_TRUE(lists->page(0)->skipButton());
    EXPECT_EQ(dialogs->top()->options().barrierLabel, QStringLiteral("Tutorial"));
    tapOn(lists->page(0)->skipButton());
    ASSERT_TRUE(waitUntil([&] { return !dialogs->top(); }));
}

TEST(TutorialContent, EveryPictureNamedInTheContentIsAResource)
{
    // Has to come first, as the pictures are looked up below under resource paths.
    TutorialAssets::init();
    QList<TutorialContent> pages = TutorialData::listsFilterTutorial();
    for (const auto &[key, entry] : TutorialData::tutorial())
        pages << entry;
    int pictures = 0;
    for (const TutorialContent &page : pages) {
        for (const QString &image : page.images) {
            SCOPED_TRACE(image.toStdString());
            // QImage is null when the resource is absent and also when its data cannot be decoded,
            // so both fail here.
            EXPECT_FALSE(QImage(QStringLiteral(":/") + image).isNull());
            ++pictures;
        }
    }
    // Guards against a hollow pass: with empty page lists the loop would check nothing.
    EXPECT_GT(pictures, 12);
}

namespace {

// Pixels of `image` within `tolerance` of `colour`, per channel.
int pixelsNear(const QImage &image, QColor colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

// Opens the pages for a key in the host's window, with true as the last argument, and comes back
// after the entrance. The position is polled first, then events run for 600 ms, longer than the
// entrance itself. The key must have pages.
DialogRoute *openTutorial(KitHost &host, const char *key)
{
    DialogRoute *route = TutorialPopupCore::open(host.page(), *TutorialData::pagesFor(QString::fromLatin1(key)), true);
    // The entrance runs 500 ms.
    waitUntil([&] { return route->contentRect().topLeft() == route->content()->parentWidget()->pos(); },
              std::chrono::seconds(5));
    pumpEvents(std::chrono::milliseconds(600));
    return route;
}

} // namespace

TEST(TutorialPopupCore, TheTextBoxIsInTheSurfaceColourWithReadableText)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const AppDesign &design = dark ? AppDesign::dark() : AppDesign::light();
        KitHost host(1280, dark);
        DialogRoute *route = openTutorial(host, "home");
        auto *popup = qobject_cast<TutorialPopupCore *>(route->content());
        ASSERT_NE(popup, nullptr);
        TutorialContentCore *page = popup->page(0);
        EXPECT_EQ(page->titleLabel()->palette().color(QPalette::WindowText), design.text);

        QScrollArea *box = page->textBox();
        const QRect inWindow(box->mapTo(host.window(), QPoint()), box->size());
        // Grabbing just this rectangle puts the image's origin at the box's corner, so x = 0 is
        // the border and x = 3 lies just inside it.
        const QImage image = host.window()->grab(inWindow).toImage();
        // Inside the 2-pixel border: the surface, and the text drawn on it in
        // the text colour.
        EXPECT_EQ(image.pixelColor(3, image.height() - 3), design.surface);
        EXPECT_EQ(image.pixelColor(image.width() - 12, image.height() - 3), design.surface);
        EXPECT_GT(pixelsNear(image, design.surface, 0), image.width() * image.height() / 2);
        // Smoothed glyph edges blend into the background, hence the tolerance: a channel of 100 in
        // the text colour accepts 60 to 140. The surface is flat and is matched exactly above.
        EXPECT_GT(pixelsNear(image, design.text, 40), 30);
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), design.border);
    }
}

TEST(TutorialPopupCore, TheDialogGrowsAndShrinksWithTheWindowItIsShownIn)
{
    KitHost host(1280, true, 1000);
    DialogRoute *route = openTutorial(host, "home");
    auto *popup = qobject_cast<TutorialPopupCore *>(route->content());
    ASSERT_NE(popup, nullptr);
    struct Step
    {
        int width;
        int body;
        int picture;
    };
    // One open dialog goes through all three widths, first wider and then narrower, so sizes kept
    // from an earlier step would show up as wrong.
    for (const Step &step : {Step{1280, 534, 288}, Step{1920, 672, 360}, Step{900, 416, 216}}) {
        SCOPED_TRACE(step.width);
        host.setWidth(step.width);
        pumpEvents(std::chrono::milliseconds(100));
        TutorialContentCore *page = popup->page(0);
        EXPECT_EQ(page->textBox()->width(), step.body);
        EXPECT_EQ(page->carrousel()->controller()->height(), step.picture);
        // The card holds its picture, its text box and its buttons.
        const QRect card = page->rect();
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget *part : {static_cast<QWidget *>(page->carrousel()), static_cast<QWidget *>(page->textBox()),
                              static_cast<QWidget *>(page->mainButton())}) {
            // Parts may be nested deeper than the card's direct children, so their positions are
            // mapped to the card before comparing.
            const QRect r(part->mapTo(page, QPoint()), part->size());
            EXPECT_TRUE(card.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
        // A popup smaller than its page's hint would squeeze the content even where the parts
        // still lie inside the card.
        EXPECT_GE(popup->width(), page->sizeHint().width());
        EXPECT_GE(popup->height(), page->sizeHint().height());
    }
}

TEST(TutorialPopupCore, InAVeryLowWindowTheTitleAndBodyScrollTogetherOverTheButtons)
{
    KitHost host(1280, true, 420);
    DialogRoute *route = openTutorial(host, "home");
    auto *popup = qobject_cast<TutorialPopupCore *>(route->content());
    ASSERT_NE(popup, nullptr);
    TutorialContentCore *page = popup->page(0);
    QScrollArea *scroll = page->titleAndBody();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    // Positions are taken relative to the card, so scrolled parts change theirs and fixed ones do
    // not.
    const auto at = [&](QWidget *w) { return w->mapTo(page, QPoint()); };

    // The card fits the window; its picture keeps its whole height and the
    // buttons stand whole inside the card.
    EXPECT_LE(popup->height(), host.window()->height());
    EXPECT_EQ(page->carrousel()->controller()->height(), 288);
    const QRect button(at(page->mainButton()), page->mainButton()->size());
    EXPECT_TRUE(page->rect().contains(button));
    // With nothing to scroll, the comparisons below would hold as 0 equals 0 and prove nothing.
    ASSERT_GT(bar->maximum(), 0);

    // Scrolled to the end: title and body move by the same amount, the
    // buttons stay where they are, and the text box comes into sight.
    const QPoint title = at(page->titleLabel());
    const QPoint body = at(page->carrousel());
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // Content moves up by the bar's value: a title at 40 with a maximum of 100 ends at -60, and 40
    // - (-60) is 100.
    EXPECT_EQ(title.y() - at(page->titleLabel()).y(), bar->maximum());
    EXPECT_EQ(body.y() - at(page->carrousel()).y(), bar->maximum());
    EXPECT_EQ(at(page->mainButton()), button.topLeft());
    // Measured against the viewport this time, because that is the part of the scrolled content
    // that can be seen.
    const QRect box(page->textBox()->mapTo(scroll->viewport(), QPoint()), page->textBox()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(box));
    // The body is not cut at the side by the bar.
    EXPECT_LE(page->textBox()->mapTo(scroll->viewport(), QPoint()).x() + page->textBox()->width(),
              scroll->viewport()->width());

    // With room again, nothing scrolls.
    host.window()->resize(1280, 1000);
    pumpEvents(std::chrono::milliseconds(100));
    // The same open dialog must drop its scrolling when the window grows, without being opened
    // again.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
}
