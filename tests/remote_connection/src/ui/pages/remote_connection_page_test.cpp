/*
 * Exercises the remote connection page and its parts: the texts of the empty list, the QR code,
 * the help dialog and the device cards. Events sent to the bloc must leave its state as it was,
 * and the code is checked by an outside reader working on a saved picture. The dialog tests open a
 * dialog, wait for its animations, close it by each offered button and then watch the route
 * through a guarded pointer, because it may be deleted on closing.
 */
#include "remote_connection/src/ui/pages/remote_connection_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/kit_label.h"
#include "remote_connection/src/interactor/remote_connection_bloc.h"
#include "remote_connection/src/ui/components/connection_list_components.h"
#include "remote_connection/src/ui/components/create_connection_component.h"
#include "remote_connection/src/ui/widgets/connection_card_widget.h"
#include "remote_connection/src/ui/widgets/qr_code_picture.h"
#include "remote_connection/src/ui/widgets/qr_scan_animation.h"
#include "remote_connection/src/ui/widgets/tutorial_remote_connection_widget.h"
#include "support/kit_host.h"
#include "support/wait_until.h"
#include "support/wait_until_still.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Searches the whole tree below root, hidden labels included, so a text found here exists but need
// not be on screen.
QStringList textsIn(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// A route that is closed but still on top counts as no dialog, so callers get nullptr from the
// moment it closes.
DialogRoute *topDialog(QWidget *context)
{
    DialogRoute *top = DialogHost::of(context)->top();
    return top && !top->isClosed() ? top : nullptr;
}

TEST(RemoteConnectionPageTest, ShowsThePairingCardAndAnEmptyListWhateverItIsSent)
{
    KitHost host;
    auto bloc = std::make_shared<RemoteConnectionBloc>();
    auto *page = host.add(new RemoteConnectionPage(bloc));
    const QStringList texts = textsIn(page);
    for (const QString &text : {RemoteConnectionPage::kTitle, RemoteConnectionPage::kDevices,
                                CreateConnectionComponent::kHeading, CreateConnectionComponent::kText,
                                EmptyConnectionList::kNone, EmptyConnectionList::kLimit})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_NE(qobject_cast<EmptyConnectionList *>(page->deviceArea()), nullptr);

    // Kept from before the events, so that the comparison below shows the state was not replaced.
    const auto state = bloc->state();
    int emitted = 0;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++emitted; });
    bloc->add<LoadRemoteConnectionEvent>();
    bloc->add<AddingRemoteConnectionEvent>();
    bloc->add<DisconnectRemoteConnectionEvent>();
    // Lets queued handlers run first; without this a late state change would escape the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(bloc->state(), state);
    EXPECT_EQ(bloc->stateAs<InitialRemoteConnectionState>()->model.toString(),
              "RemoteConnectionModel(remoteConnection: [])");
    EXPECT_NE(qobject_cast<EmptyConnectionList *>(page->deviceArea()), nullptr);

    // The page closes its holder when it goes.
    delete page;
    // The test's own shared pointer keeps the bloc alive, so it can still be asked after the page
    // is gone.
    EXPECT_TRUE(bloc->isClosed());
}

TEST(RemoteConnectionPageTest, TheCodeReadsBackAsTheProgramsOwnText)
{
    // The check needs an outside decoder, so the test is skipped where none is found on the path.
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    for (int width : {800, 1920}) {
        SCOPED_TRACE(width);
        KitHost host(width);
        auto *picture = host.add(new QrCodePicture);
        // The size follows the width of the host: 800 gives a picture of 200, 1920 one of 300.
        EXPECT_EQ(picture->height(), width >= 1920 ? 300 : 200);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("code.png"));
        ASSERT_TRUE(picture->grab().save(file));
        QProcess zbar;
        zbar.start(reader, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        ASSERT_TRUE(zbar.waitForFinished(20000));
        // The reader ends its output with a line break, which trimmed() removes before the
        // comparison.
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QrCodePicture::kText);
    }
    // Nothing in it leads anywhere.
    EXPECT_FALSE(QrCodePicture::kText.contains(QLatin1Char('.')));
    EXPECT_FALSE(QrCodePicture::kText.contains(QLatin1Char(':')));
}

TEST(RemoteConnectionPageTest, TheHelpDialogClosesOnlyWithOkOrItsCloseIcon)
{
    KitHost host;
    auto *page = host.add(new RemoteConnectionPage(std::make_shared<RemoteConnectionBloc>()));
    ButtonCore *tutorial = page->pairing()->tutorialButton();
    EXPECT_EQ(tutorial->props().label, "Tutorial");
    EXPECT_EQ(tutorial->props().type, ButtonType::outline);

    // One round closes with the OK button, the next with the close icon; each opens a new dialog
    // from the same page.
    for (const bool viaOk : {true, false}) {
        SCOPED_TRACE(viaOk);
        click(tutorial);
        DialogRoute *route = topDialog(page);
        ASSERT_NE(route, nullptr);
        auto *popup = qobject_cast<PopupCore *>(route->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), TutorialRemoteConnectionWidget::kTitle);
        EXPECT_TRUE(textsIn(popup).contains(TutorialRemoteConnectionWidget::kText));
        EXPECT_FALSE(route->options().barrierDismissible);
        EXPECT_EQ(route->options().transitionMs, 300);
        auto *animation = popup->findChild<QrScanAnimation *>();
        ASSERT_NE(animation, nullptr);
        // The animation may start only once the dialog is shown, so both conditions are waited for
        // together.
        ASSERT_TRUE(waitUntil([&] { return animation->isVisible() && animation->isRunning(); }));
        // A tap beside it leaves it open.
        QWidget *beside = clickAt(route, route->mapTo(route->window(), QPoint(3, 3)));
        // Makes sure the tap landed outside the popup's contents; otherwise the dialog staying
        // open would show nothing about the barrier.
        EXPECT_FALSE(popup->isAncestorOf(beside));
        EXPECT_FALSE(route->isClosed());
        // Closing may delete the route, which turns this pointer null. After the click only
        // watched may be used, since route could dangle; null and closed both count as gone.
        QPointer<DialogRoute> watched = route;
        // It slides in from above: aimed at once its buttons stand still for
        // longer than the slide takes (on a busy machine its frames come far
        // apart, and two alike are no end of it).
        QWidget *closer = viaOk ? static_cast<QWidget *>(popup->primaryButton()) : popup->closeButton();
        // With a transition of 300 ms the button has to stand still for 400 ms before it is
        // clicked, so the click cannot miss a moving target.
        ASSERT_TRUE(waitUntilStill(closer, std::chrono::milliseconds(route->options().transitionMs + 100)));
        click(closer);
        ASSERT_TRUE(waitUntil([&] { return watched.isNull() || watched->isClosed(); }));
        EXPECT_EQ(topDialog(page), nullptr);
    }
    // The page left with the dialog open takes its own dialog with it.
    click(tutorial);
    // Guarded for the same reason as above: deleting the page may delete the route as well.
    QPointer<DialogRoute> open = topDialog(page);
    ASSERT_FALSE(open.isNull());
    delete page;
    ASSERT_TRUE(waitUntil([&] { return open.isNull() || open->isClosed(); }));
}

// The card list is shown by itself, without the page and its bloc. One card is opened, its
// disconnect question answered once each way, and the card closed again; neither answer may remove
// a card.
TEST(RemoteConnectionPageTest, ADeviceCardOpensClosesAndAsksBeforeDisconnecting)
{
    KitHost host(1280);
    auto *list = host.add(new AddedConnectionComponent);
    // The list brings its four cards along; nothing is added here. The assertion must hold before
    // first() is called, which needs a list that is not empty.
    ASSERT_EQ(list->cards().size(), 4);
    EXPECT_EQ(list->width(), 436);
    ConnectionCardWidget *card = list->cards().first();
    EXPECT_FALSE(card->isOpen());
    EXPECT_FALSE(card->disconnectButton()->isVisible()); // clipped while closed

    // A point 20 pixels below the top edge lies on the card whether it is closed or open, so the
    // same click serves to close it at the end.
    click(card, QPoint(card->width() / 2, 20));
    EXPECT_TRUE(card->isOpen());
    // isOpen() changes with the click, while openness() runs to 1.0 over the animation; the button
    // is clickable only after it has been uncovered.
    ASSERT_TRUE(waitUntil([&] { return card->openness() == 1.0; }));
    ASSERT_TRUE(waitUntil([&] { return card->disconnectButton()->isVisible(); }));
    EXPECT_EQ(card->disconnectButton()->props().status, ButtonStatus::error);

    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        click(card->disconnectButton());
        // Asked for again in each round, because the route of the round before is closed by then.
        DialogRoute *route = card->disconnectDialog();
        ASSERT_NE(route, nullptr);
        EXPECT_FALSE(route->options().barrierDismissible);
        auto *popup = qobject_cast<PopupCore *>(route->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), ConnectionCardWidget::kDisconnectTitle);
        // The first round confirms with the primary button, the second cancels with the secondary
        // one.
        ButtonCore *button = confirm ? popup->primaryButton() : popup->secondaryButton();
        EXPECT_EQ(button->props().label, confirm ? "Desconectar" : "Cancelar");
        ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
        QPointer<DialogRoute> watched = route;
        click(button);
        ASSERT_TRUE(waitUntil([&] { return watched.isNull() || watched->isClosed(); }));
        // Nothing else happens: the cards stay.
        EXPECT_EQ(list->cards().size(), 4);
    }

    click(card, QPoint(card->width() / 2, 20));
    EXPECT_FALSE(card->isOpen());
    ASSERT_TRUE(waitUntil([&] { return card->openness() == 0.0; }));
    // Fully closed, the card must shrink back to exactly its size hint, with no rest of the opened
    // part left.
    EXPECT_EQ(card->height() - card->sizeHint().height(), 0);
}

} // namespace
