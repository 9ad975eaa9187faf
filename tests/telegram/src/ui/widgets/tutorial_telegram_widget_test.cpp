/*
 * Drives the seven-page bot tutorial with simulated clicks and checks its texts, pictures, buttons
 * and closing. The fixture opens the dialog on a hosted page and keeps both the route and the
 * content widget, so open() has to run before a click or a look at the back button. Events are
 * pumped after each click, because the checks read the widget's state straight afterwards. One
 * test walks forward through the pages, one follows the back button's slide, and one leaves from
 * each page in turn.
 */
#include "telegram/src/ui/widgets/tutorial_telegram_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/kit_host.h"
#include "support/wait_until.h"
#include "telegram/src/ui/widgets/telegram_text_box.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The route is held by QPointer, which turns null when the dialog is destroyed. The tutorial is a
// plain pointer into that dialog, so it must not be used once the route is gone.
struct TutorialTest : ::testing::Test {
    KitHost host{1280, true, 900};
    QPointer<DialogRoute> route;
    TutorialTelegramWidget *tutorial = nullptr;

    // Returns void because the ASSERT macros need it. Calling it again replaces both pointers with
    // those of the new dialog.
    void open()
    {
        route = TutorialTelegramWidget::open(host.page());
        ASSERT_TRUE(route);
        // The cast gives null when the route's content is another kind of widget, and the next
        // assertion catches that.
        tutorial = qobject_cast<TutorialTelegramWidget *>(route->content());
        ASSERT_TRUE(tutorial);
        pumpEvents(50ms);
    }
    void click(QWidget *widget)
    {
        pointerClick(widget);
        pumpEvents(20ms);
    }
    // A destroyed route counts as closed; testing the pointer first keeps isClosed() from being
    // called on null.
    bool closed() const { return !route || route->isClosed(); }
    // Visibility is asked relative to the tutorial, so the answer does not depend on whether the
    // host window itself is on screen.
    bool backShown() const { return tutorial->backButton()->isVisibleTo(tutorial); }
};

} // namespace

TEST_F(TutorialTest, PagesButtonsDotsAndTexts)
{
    // Indexed by page from zero and compared character by character, including the space that ends
    // the fifth text.
    const QStringList texts{
        "Ao clicar no link ou ler o QR Code para criar seu bot, você será direcionado para o chat do Telegram "
        "BotFather. Se for procurar pelo bot através da barra de pesquisa do Telegram certifique-se de entrar em "
        "contato com o BotFather verificado.",
        "Para iniciar a criação do seu bot é necessário clicar no botão “START” assim que você entrar em contato com "
        "o BotFather pela primeira vez.",
        "Iniciada a criação do bot você precisa digitar “/newbot” e enviar para prosseguir.",
        "Após o envio do comando é necessário definir o nome do perfil do Telegram do seu bot, esse será o nome do "
        "perfil remetente dos alertas enviados por Telegram.",
        "Em seguida é necessário definir um “username” para seu bot, esse username tem que terminar com “bot” em sua "
        "nomenclatura. Por exemplo: JoãoBot ou joão_bot. ",
        "Criado o bot você irá receber uma mensagem onde esta destacado em vermelho seu token, guarde ele em "
        "segurança pois ele pode ser usado para controlar seu bot. Para finalizar inicie uma conversa com seu bot "
        "clicando no primeiro link da mensagem.",
        "Para finalizar a criação do bot e partirmos para sua conexão com o nosso software, é necessário clicar no "
        "botão “START” e em seguida enviar uma mensagem para ele.",
    };
    // The length of each inner list also tells the loop whether the page has dots: only the last
    // two pages hold two pictures.
    const QList<QStringList> pictures{
        {"assets/images/telegram_one.png"},   {"assets/images/telegram_two.png"},
        {"assets/images/telegram_three.png"}, {"assets/images/telegram_four.png"},
        {"assets/images/telegram_five.png"},  {"assets/images/telegram_six.png", "assets/images/telegram_seven.png"},
        {"assets/images/telegram_eight.png", "assets/images/telegram_nine.png"},
    };
    open();
    EXPECT_EQ(tutorial->titleLabel()->text(), "Tutorial de como criar um bot");
    EXPECT_FALSE(route->options().barrierDismissible);
    for (int page = 0; page < 7; ++page) {
        // Failures report the page counted from one, while the indexes below count from zero.
        SCOPED_TRACE(page + 1);
        EXPECT_EQ(tutorial->pageIndex(), page);
        EXPECT_EQ(tutorial->stepCount(), page);
        EXPECT_EQ(tutorial->textBox()->text(), texts[page]);
        EXPECT_EQ(tutorial->shownPicture(), pictures[page].first());
        EXPECT_EQ(backShown(), page > 0);
        EXPECT_EQ(tutorial->nextButton()->props().label, page == 6 ? "Finalizar" : "Próximo");
        const bool dots = pictures[page].size() == 2;
        EXPECT_EQ(tutorial->dots()->isVisibleTo(tutorial), dots);
        if (dots) {
            EXPECT_EQ(tutorial->dots()->count(), 2);
            EXPECT_EQ(tutorial->dots()->currentIndex(), 0);
            // The click lands on the second dot's centre, so this covers the dots' hit testing as
            // well as the picture change.
            pointerClick(tutorial->dots(), tutorial->dots()->dotCenter(1));
            pumpEvents(20ms);
            EXPECT_EQ(tutorial->shownPicture(), pictures[page][1]);
            EXPECT_EQ(tutorial->dots()->currentIndex(), 1);
        }
        // The last page is left open here, since its button would close the dialog before the back
        // button is tried.
        if (page < 6)
            click(tutorial->nextButton());
    }
    // Back to page 6 and on again: each page starts on its first picture.
    click(tutorial->backButton());
    EXPECT_EQ(tutorial->pageIndex(), 5);
    // Page 6 was left on its second picture, so a zero here shows that the choice is dropped on
    // return.
    EXPECT_EQ(tutorial->pictureIndex(), 0);
    click(tutorial->nextButton());
    EXPECT_EQ(tutorial->shownPicture(), pictures[6].first());
    EXPECT_FALSE(closed());
    click(tutorial->nextButton()); // "Finalizar"
    EXPECT_TRUE(closed());
}

// The run counter tells a slide from a plain appearance: it goes 0, 1 on reaching page 2, stays 1
// on coming back from page 3, and becomes 2 after page 1 and forward again.
TEST_F(TutorialTest, VoltarSlidesInOnlyWhenPageTwoIsReachedForward)
{
    open();
    EXPECT_EQ(tutorial->backAnimationRuns(), 0);
    click(tutorial->nextButton());
    EXPECT_EQ(tutorial->backAnimationRuns(), 1);
    EXPECT_TRUE(tutorial->backAnimationRunning());
    EXPECT_GT(tutorial->backOffset(), 0.5); // off to the right at first
    ASSERT_TRUE(waitUntil([&] { return !tutorial->backAnimationRunning(); }, 2s));
    // The slide comes to rest slightly left of zero, at -0.01, so a check against zero would fail.
    EXPECT_NEAR(tutorial->backOffset(), -0.01, 1e-9);
    click(tutorial->nextButton());
    click(tutorial->backButton()); // back on page 2: no slide
    EXPECT_EQ(tutorial->pageIndex(), 1);
    EXPECT_EQ(tutorial->backAnimationRuns(), 1);
    // Going back to page 1 hides the button, which makes the next step forward a fresh arrival.
    click(tutorial->backButton());
    click(tutorial->nextButton()); // page 2 again, forward: slides again
    EXPECT_EQ(tutorial->backAnimationRuns(), 2);
}

// Each round opens a new dialog and moves 0 to 6 pages on before closing. The first check of a
// round shows that the page reached in the previous one is not remembered.
TEST_F(TutorialTest, TheCloseIconClosesOnAnyPageAndItOpensOnPageOne)
{
    for (int page = 0; page < 7; ++page) {
        open();
        EXPECT_EQ(tutorial->pageIndex(), 0);
        for (int i = 0; i < page; ++i)
            click(tutorial->nextButton());
        EXPECT_EQ(tutorial->pageIndex(), page);
        click(tutorial->closeButton());
        EXPECT_TRUE(closed()) << page;
        // Gives the closed dialog time to go before the next round opens another on the same host.
        pumpEvents(400ms);
    }
}
