/*
 * Checks a button's height, click handling, colours and focus mark by drawing real widgets in a
 * KitHost and reading their pixels. The window's width sets the height, while status, type, hover
 * and the enabled flag set the colours. setProps replaces all the props at once, so a test that
 * changes one of them passes the others again.
 */
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/table/header_button.h"
#include "support/kit_host.h"

#include <QEnterEvent>
#include <gtest/gtest.h>

namespace {

TEST(ButtonCore, HeightFollowsWindowTier)
{
    // Each pair of neighbours sits on the two sides of a limit: one pixel takes the height from 36
    // to 40 at 1024, and from 40 to 50 at 1920.
    const std::pair<int, int> cases[] = {{1023, 36}, {1024, 40}, {1919, 40}, {1920, 50}};
    for (const auto &[width, height] : cases) {
        KitHost host(width);
        auto *button = host.add(new ButtonCore({.label = QStringLiteral("Salvar")}));
        EXPECT_EQ(button->sizeHint().height(), height) << width;
    }
}

TEST(ButtonCore, PressRunsActionOnlyWhileEnabled)
{
    KitHost host;
    int presses = 0;
    auto *button = host.add(new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [&] { ++presses; }}));
    click(button);
    EXPECT_EQ(presses, 1);
    // The callback is given again, so the unchanged count comes from enabled being false and not
    // from a missing action.
    button->setProps({.label = QStringLiteral("Salvar"), .onPressed = [&] { ++presses; }, .enabled = false});
    click(button);
    EXPECT_EQ(presses, 1);
}

TEST(ButtonCore, ColoursByStatusTypeAndState)
{
    KitHost host;
    // A point inside the rounded box, clear of the label.
    const QPoint edge(4, 18);
    auto *filled = host.add(new ButtonCore({.label = QStringLiteral("Excluir"), .status = ButtonStatus::error}));
    EXPECT_EQ(pixelAt(filled, edge).rgba(), 0xFFD72736u);
    // Hover is simulated by sending the event straight to the button. sendEvent delivers it before
    // returning, so the next grab already shows the darker fill.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(filled, &enter);
    EXPECT_EQ(pixelAt(filled, edge).rgba(), 0xFF5C0000u);

    auto *warning = host.add(new ButtonCore(
        {.label = QStringLiteral("Atenção"), .type = ButtonType::outline, .status = ButtonStatus::warning}));
    EXPECT_EQ(pixelAt(warning, QPoint(1, 18)).rgba(), 0xFFEAB42Au); // 2-px border inside the edge

    auto *disabled = host.add(new ButtonCore(
        {.label = QStringLiteral("Desabilitado"), .enabled = false, .type = ButtonType::outline}));
    // A disabled outline button takes its border from the theme's neutral colour. The host uses
    // the dark design here.
    EXPECT_EQ(pixelAt(disabled, QPoint(1, 18)).rgba(), AppDesign::dark().border.rgba());
}

TEST(ButtonCore, ScalesDownIntoSmallerSpace)
{
    KitHost host;
    auto *button = host.add(new ButtonCore({.label = QStringLiteral("Interromper evento")}));
    const QSize natural = button->sizeHint();
    button->setFixedSize(natural / 2);
    // Drawn at half size: the box ends halfway, background shows beyond it.
    const QImage image = button->grab().toImage();
    // The widget is half the natural height, so a quarter of that height is its vertical middle:
    // 40 natural gives a box of 20 and a sample at y = 10. A button drawn at full size would not
    // be centred there.
    EXPECT_EQ(image.pixelColor(2, natural.height() / 4).rgba(), 0xFF00B26Bu);
}

} // namespace

// A click leaves no focus mark on a button (nor on the table's "Exportar"):
// once the pointer has gone it looks as it did before the click. Focus
// reached with the keyboard shows the mark.
TEST(ButtonCore, AClickLeavesNoFocusMarkTheKeyboardDoes)
{
    // The mark could be visible in one theme and lost in the other, so both are compared.
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KitHost host(1280, dark);
        auto *button = host.add(new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [] {}}));
        auto *header = host.add(new HeaderButton({.icon = QStringLiteral("assets/icons/export.svg"),
                                                  .label = QStringLiteral("Exportar"),
                                                  .showLabel = true,
                                                  .onPressed = [] {}}));
        for (QWidget *control : {static_cast<QWidget *>(button), static_cast<QWidget *>(header)}) {
            SCOPED_TRACE(control->metaObject()->className());
            // The reference image is taken before the click, and the later grabs are compared with
            // it pixel by pixel.
            const QImage before = control->grab().toImage();
            click(control);
            // Moves the pointer to the far corner of the window, since a hover colour left by the
            // click would also make the images differ.
            QTest::mouseMove(host.window()->windowHandle(), QPoint(host.window()->width() - 2, host.window()->height() - 2));
            QCoreApplication::processEvents();
            // The click has to have given the control focus, otherwise an unchanged image would
            // prove nothing about the mark.
            ASSERT_TRUE(control->hasFocus());
            EXPECT_EQ(control->grab().toImage(), before) << "a focus mark after the click";
            // Focus is dropped first because setFocus does nothing on a widget that already has
            // it, and the new focus reason would not be seen.
            control->clearFocus();
            control->setFocus(Qt::TabFocusReason);
            EXPECT_NE(control->grab().toImage(), before) << "no focus mark from the keyboard";
            control->clearFocus();
        }
    }
}
