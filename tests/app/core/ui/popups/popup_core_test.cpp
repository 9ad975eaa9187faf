/*
 * Checks the popups and the dialog host that stacks them: the result each button gives, how status
 * and window width change the look, and where clicks and focus go while a dialog is open. A popup
 * is opened through OpenDialog when its result matters and added straight to the host when only
 * its look does. In the recorded results a marker text stands for a dialog still open, and an
 * invalid QVariant for one closed without an answer.
 */
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/exporting_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_image.h"
#include "support/kit_host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

PopupCore *popup(PopupCore::Props props = {})
{
    // Supplies a primary label when a test leaves it out, so the props in the tests name only what
    // matters there.
    if (props.primaryText.isEmpty())
        props.primaryText = QStringLiteral("Ok");
    return new PopupCore(std::move(props));
}

// Opens `content` and records what its dialog ends with.
struct OpenDialog {
    DialogRoute *route;
    // Differs from what the buttons return, so a dialog that has not finished can be told from one
    // that finished with nothing.
    QVariant result = QStringLiteral("<open>");

    OpenDialog(KitHost &host, QWidget *content)
    {
        route = showDialog(host.page(), content);
        // The handler keeps the address of this object, so an OpenDialog must not be copied or
        // moved while its dialog is open.
        QObject::connect(route, &DialogRoute::finished, [this](const QVariant &r) { result = r; });
        // Lets the dialog be shown and laid out, so that later clicks find their targets in place.
        QCoreApplication::processEvents();
    }
};

TEST(PopupCore, DefaultActionsCloseWithTheirResults)
{
    const struct {
        const char *name;
        // The results are fixed words and not the labels: the second button reads "Cancelar" but
        // gives "Cancel". The close button gives an invalid QVariant.
        QVariant expected;
    } cases[] = {{"popupPrimary", QStringLiteral("OK")}, {"popupSecondary", QStringLiteral("Cancel")},
        {"popupClose", QVariant()}};
    for (const auto &c : cases) {
        KitHost host;
        OpenDialog dialog(host, popup({.title = QStringLiteral("Título"), .secondaryText = QStringLiteral("Cancelar")}));
        auto *target = dialog.route->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(target, nullptr) << c.name;
        click(target);
        EXPECT_EQ(dialog.result, c.expected) << c.name;
        EXPECT_FALSE(DialogHost::of(host.page())->canPop());
    }
}

TEST(PopupCore, OwnActionsDecideThemselves)
{
    KitHost host;
    int primary = 0;
    // A given onPrimary takes the place of the default closing, so the counter rises while the
    // result keeps its marker.
    OpenDialog dialog(host, popup({.title = QStringLiteral("Título"), .onPrimary = [&] { ++primary; }}));
    click(dialog.route->findChild<QWidget *>(QStringLiteral("popupPrimary")));
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(dialog.result, QVariant(QStringLiteral("<open>")));
}

TEST(PopupCore, WithoutSecondaryTextOnlyTheFilledButton)
{
    KitHost host;
    auto *p = host.add(popup({.title = QStringLiteral("Título")}));
    EXPECT_EQ(p->secondaryButton(), nullptr);
    EXPECT_NE(p->primaryButton(), nullptr);
}

TEST(PopupCore, StatusColoursAndEnabled)
{
    KitHost host;
    const AppDesign &d = AppDesign::dark();
    const struct {
        PopupStatus status;
        QColor close;
        ButtonStatus buttons;
    } cases[] = {{PopupStatus::success, d.primary, ButtonStatus::none},
        {PopupStatus::warning, d.alert, ButtonStatus::warning}, {PopupStatus::error, d.danger, ButtonStatus::error}};
    for (const auto &c : cases) {
        auto *p = host.add(popup({.title = QStringLiteral("T"), .status = c.status, .secondaryText = QStringLiteral("C")}));
        EXPECT_EQ(PopupCore::closeIconColor(d, c.status), c.close);
        EXPECT_EQ(p->primaryButton()->props().status, c.buttons);
        EXPECT_EQ(p->secondaryButton()->props().status, c.buttons);
    }
    // Warning buttons: filled and outline both in the alert colour.
    auto *warning = host.add(popup({.title = QStringLiteral("T"), .status = PopupStatus::warning,
        .secondaryText = QStringLiteral("Cancelar")}));
    // Four pixels in from the left edge is on the button's fill, clear of its centred label.
    EXPECT_EQ(pixelAt(warning->primaryButton(), QPoint(4, 18)).rgba(), 0xFFEAB42Au);
    // Built before it was placed: its layout settles on the window's tier.
    QTRY_COMPARE(warning->secondaryButton()->size(), warning->secondaryButton()->sizeHint());
    // Only one pixel in, because this button is an outline and a point further inside would miss
    // the coloured border.
    EXPECT_EQ(pixelAt(warning->secondaryButton(), QPoint(1, 18)).rgba(), 0xFFEAB42Au);

    // A separate host, so this dialog does not share a page with the popups added above.
    KitHost other;
    OpenDialog dialog(other, popup({.title = QStringLiteral("T"), .secondaryText = QStringLiteral("C"), .enabled = false}));
    auto *p = dialog.route->findChild<PopupCore *>();
    EXPECT_FALSE(p->primaryButton()->isEnabled());
    EXPECT_FALSE(p->secondaryButton()->isEnabled());
    // The disabled button must leave the marker untouched. The close button stays usable with
    // enabled false, and ends the dialog with an invalid result.
    click(p->primaryButton());
    EXPECT_EQ(dialog.result, QVariant(QStringLiteral("<open>")));
    click(p->closeButton());
    EXPECT_FALSE(dialog.result.isValid());
}

TEST(DialogHost, StacksAndPopsTheTopmost)
{
    KitHost host;
    DialogHost *dialogs = DialogHost::of(host.page());
    EXPECT_FALSE(dialogs->canPop());
    OpenDialog first(host, popup({.title = QStringLiteral("Primeiro")}));
    OpenDialog second(host, popup({.title = QStringLiteral("Segundo")}));
    EXPECT_EQ(dialogs->routes().size(), 2);
    EXPECT_EQ(dialogs->top(), second.route);
    dialogs->pop();
    // Popping without a value ends only the topmost dialog, with an invalid result; the one
    // beneath keeps its marker and becomes the top.
    EXPECT_FALSE(second.result.isValid());
    EXPECT_EQ(first.result, QVariant(QStringLiteral("<open>")));
    EXPECT_EQ(dialogs->top(), first.route);
    // A barrier click closes a dismissible dialog; a tap inside does not.
    click(first.route, QPoint(2, 2));
    EXPECT_FALSE(first.result.isValid());
    EXPECT_FALSE(dialogs->canPop());
}

TEST(DialogHost, BarrierThatDoesNotDismiss)
{
    KitHost host;
    DialogRoute *route = showDialog(host.page(), popup({.title = QStringLiteral("T")}), {.barrierDismissible = false});
    // Two pixels from the corner of the route is outside the popup, so the click lands on the
    // barrier and the dialog has to stay.
    click(route, QPoint(2, 2));
    EXPECT_TRUE(DialogHost::of(host.page())->canPop());
}

TEST(EmailErrorPopupCore, ImageAndMessageByTier)
{
    const struct {
        int width;
        QSize image;
        // Text and image do not step together: the image differs at all three widths, while the
        // message stays at 12 pixels until 1920 raises it to 16.
        qreal messageSize;
    } cases[] = {{800, QSize(136, 120), 12}, {1280, QSize(168, 152), 12}, {1920, QSize(200, 180), 16}};
    // The width is given when the host is made, so each case builds its popup in a window already
    // at that size.
    for (const auto &c : cases) {
        KitHost host(c.width);
        auto *p = host.add(new EmailErrorPopupCore(QStringLiteral("Falha de autenticação"), QStringLiteral("Usuário ou senha incorretos.")));
        EXPECT_EQ(p->findChild<SvgImage *>()->size(), c.image) << c.width;
        EXPECT_EQ(p->findChild<QLabel *>(QStringLiteral("emailErrorMessage"))->font().pixelSize(), c.messageSize);
        EXPECT_EQ(p->titleLabel()->text(), QStringLiteral("Falha de autenticação"));
        EXPECT_EQ(p->secondaryButton(), nullptr);
        EXPECT_EQ(p->primaryButton()->props().label, QStringLiteral("Ok"));
    }
}

TEST(ExportingPopupCore, DefaultResults)
{
    KitHost host;
    OpenDialog dialog(host, new ExportingPopupCore({.title = QStringLiteral("Exportando"),
        .primaryText = QStringLiteral("Ok"), .secondaryText = QStringLiteral("Fechar"),
        .image = QStringLiteral("assets/images/exporting.svg")}));
    // The label is "Fechar", yet the result is "Cancel", the same word as for the second button of
    // PopupCore.
    click(dialog.route->findChild<QWidget *>(QStringLiteral("popupSecondary")));
    EXPECT_EQ(dialog.result, QVariant(QStringLiteral("Cancel")));
}

} // namespace

namespace {

TEST(DialogHost, KeyboardFocusStaysInTheTopmostDialog)
{
    KitHost host;
    auto *behind = host.add(new QLineEdit);
    DialogRoute *route = showDialog(host.page(), popup({.title = QStringLiteral("T")}));
    QCoreApplication::processEvents();
    // Asks for focus from behind the open dialog. The events processed next give the host its
    // chance to take it back.
    behind->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(behind->hasFocus());
    // Focus may rest on the route itself or on anything inside it; both keep the keyboard within
    // the dialog.
    EXPECT_TRUE(route == QApplication::focusWidget() || route->isAncestorOf(QApplication::focusWidget()));
    route->close();
    // No events are processed after close(), so the dialog must release its hold on focus at once
    // for this to succeed.
    behind->setFocus();
    EXPECT_TRUE(behind->hasFocus());
}

} // namespace
