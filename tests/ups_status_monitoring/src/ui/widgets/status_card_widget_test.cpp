/*
 * Checks a single status card: when it offers a tooltip, its size per window width, its hover
 * state and when it repaints. Each test puts a card in a KitHost and hands it a model that pairs a
 * value with a grade. Where hovering matters, Qt events are sent straight to the card's face, the
 * child of its tooltip control, so no real pointer is involved. Later models go in through
 * setModel(), which must bring tooltip and painting in line on the same widget.
 */
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"

#include "app/core/ui/controls/tooltip_core.h"
#include "support/kit_host.h"
#include "support/wait_until.h"
#include "ups_status_monitoring/src/interactor/models/status_card_models.h"
#include "ups_status_monitoring/src/ui/widgets/loading_status_card.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Make = std::function<std::shared_ptr<const CardStatusModel>(Severity)>;

// Hovers the painted card and waits for its tooltip, if one comes.
TooltipBox *hoverForTooltip(StatusCardWidget *card, std::chrono::milliseconds wait = std::chrono::seconds(5))
{
    // Null means that none came within the wait. A caller that expects a tooltip can leave the
    // long limit, as waiting ends once it shows; one that expects none pays the full wait.
    QWidget *face = card->tooltip()->child();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), face->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(face, &enter);
    waitUntil([&] { return card->tooltip()->tooltip() != nullptr; }, wait);
    return card->tooltip()->tooltip();
}

} // namespace

TEST(StatusCardWidget, OnlyCardsWithATextForTheGradeShowATooltip)
{
    struct Case
    {
        const char *name;
        Make make;
        Severity severity;
        QString title; // empty: no tooltip
        QString messageStart;
    };
    // The grade alone does not decide: output voltage, internet and power source show no tooltip
    // even at danger, and temperature has none when normal.
    const Case cases[] = {
        {"temperature alert", [](Severity s) { return std::make_shared<TemperatureCard>(WithSeverity<int>{75, s}); },
         Severity::alert, "Alerta!", "Temperatura elevada. Verifique"},
        {"temperature danger", [](Severity s) { return std::make_shared<TemperatureCard>(WithSeverity<int>{95, s}); },
         Severity::danger, "Perigo!", "Temperatura elevada. Em alguns instantes"},
        {"temperature normal", [](Severity s) { return std::make_shared<TemperatureCard>(WithSeverity<int>{30, s}); },
         Severity::none, "", ""},
        {"battery danger", [](Severity s) { return std::make_shared<BatteryCard>(WithSeverity<int>{10, s}); },
         Severity::danger, "Perigo!", "Fim de autonomia."},
        {"output voltage never", [](Severity s) { return std::make_shared<OutputVoltageCard>(WithSeverity<int>{0, s}); },
         Severity::danger, "", ""},
        {"internet never",
         [](Severity s) { return std::make_shared<InternetConnectedCard>(WithSeverity<bool>{false, s}); },
         Severity::danger, "", ""},
        {"power source never",
         [](Severity s) { return std::make_shared<PowerSourceCard>(WithSeverity<PowerSource>{PowerSource::battery, s}); },
         Severity::danger, "", ""},
    };
    for (const Case &c : cases) {
        // A fresh host for each case, so no tooltip or hover is left over from the case before.
        KitHost host(1280, true);
        auto *card = host.add(new StatusCardWidget(c.make(c.severity)));
        if (c.title.isEmpty()) {
            // Three times the tooltip's wait is plenty to see none come.
            EXPECT_EQ(hoverForTooltip(card, std::chrono::milliseconds(900)), nullptr) << c.name;
            continue;
        }
        TooltipBox *box = hoverForTooltip(card);
        ASSERT_NE(box, nullptr) << c.name;
        const QColor expected = c.severity == Severity::alert ? AppDesign::dark().alert : AppDesign::dark().danger;
        EXPECT_EQ(pixelAt(box, QPoint(box->width() / 2, 3)), expected) << c.name;
        EXPECT_TRUE(card->model()->explanation()->startsWith(c.messageStart)) << c.name;
    }
}

TEST(StatusCardWidget, AGradeChangeTakesTheTooltipAwayOrBringsItBack)
{
    KitHost host(1280, true);
    auto *card = host.add(new StatusCardWidget(std::make_shared<PowerCard>(WithSeverity<int>{30, Severity::none})));
    EXPECT_EQ(hoverForTooltip(card, std::chrono::milliseconds(900)), nullptr);
    card->setModel(std::make_shared<PowerCard>(WithSeverity<int>{92, Severity::danger}));
    ASSERT_NE(hoverForTooltip(card), nullptr);
    // No leave event was sent, so the tooltip must go because the new grade has no text, not
    // because hovering ended.
    card->setModel(std::make_shared<PowerCard>(WithSeverity<int>{40, Severity::none}));
    EXPECT_TRUE(waitUntil([&] { return card->tooltip()->tooltip() == nullptr; }));
}

TEST(StatusCardWidget, CardsAndPlaceholdersTakeTheSizeOfTheWidthClass)
{
    struct Case
    {
        int windowWidth;
        QSize card;
    };
    // Widths around the limits: the middle size already holds at 1024 and still at 1919, and 1920
    // takes the large one.
    const Case cases[] = {{1000, {240, 120}}, {1024, {308, 152}}, {1919, {308, 152}}, {1920, {512, 200}}};
    KitHost host(1280, false);
    auto *card = host.add(new StatusCardWidget(std::make_shared<PowerCard>(WithSeverity<int>{30, Severity::none})));
    auto *placeholder = host.add(new LoadingStatusCard);
    for (const Case &c : cases) {
        host.setWidth(c.windowWidth);
        // Card and placeholder must agree, or the layout would jump when loading ends.
        EXPECT_EQ(card->cardRect().size(), c.card) << c.windowWidth;
        EXPECT_EQ(placeholder->cardRect().size(), c.card) << c.windowWidth;
    }
}

TEST(StatusCardWidget, HoveringRaisesTheCardAndLeavingLowersIt)
{
    KitHost host(1280, true);
    auto *card = host.add(new StatusCardWidget(std::make_shared<PowerCard>(WithSeverity<int>{30, Severity::none})));
    QWidget *face = card->tooltip()->child();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), face->mapToGlobal(QPointF(10, 10)));
    // sendEvent() delivers at once, so the hover state can be read without a wait.
    QCoreApplication::sendEvent(face, &enter);
    EXPECT_TRUE(card->isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(face, &leave);
    EXPECT_FALSE(card->isHovered());
}

namespace {

class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the card; true would swallow the paint and leave nothing
        // drawn.
        return false;
    }
};

} // namespace

// A reading a second: a card repaints only when what it shows changes, and
// the picture kept for its resting shadow and surface follows the design.
TEST(StatusCardWidget, RepaintsOnlyWhenWhatItShowsChanges)
{
    KitHost host(1280, true);
    auto *card = host.add(new StatusCardWidget(std::make_shared<PowerCard>(WithSeverity<int>{30, Severity::none})));
    QWidget *face = card->tooltip()->child();
    QTest::qWait(100); // the first paint
    PaintCount count;
    face->installEventFilter(&count);
    // A repaint asked for with update() comes through the event loop, so the count is read only
    // after 50 ms of running events.
    const auto paintsAfter = [&](std::shared_ptr<const CardStatusModel> model) {
        count.paints = 0;
        card->setModel(std::move(model));
        QTest::qWait(50);
        return count.paints;
    };
    // Each call builds a new model object, so zero paints shows that the card compares what it
    // shows and not pointers; a new value, a new grade and a new kind of card must each repaint.
    EXPECT_EQ(paintsAfter(std::make_shared<PowerCard>(WithSeverity<int>{30, Severity::none})), 0);
    EXPECT_GT(paintsAfter(std::make_shared<PowerCard>(WithSeverity<int>{31, Severity::none})), 0);
    EXPECT_EQ(paintsAfter(std::make_shared<PowerCard>(WithSeverity<int>{31, Severity::none})), 0);
    EXPECT_GT(paintsAfter(std::make_shared<PowerCard>(WithSeverity<int>{31, Severity::alert})), 0);
    EXPECT_GT(paintsAfter(std::make_shared<TemperatureCard>(WithSeverity<int>{31, Severity::alert})), 0);

    // Inside the card, left of the text: the surface of the design shown.
    const QPoint surface = card->cardRect().topLeft() + QPoint(6, card->cardRect().height() - 6);
    // At a window width of 1280 the card is 308 by 152, so the point lies 6 right of and 146 below
    // its top left corner.
    EXPECT_EQ(pixelAt(card, surface), AppDesign::dark().surface);
    host.design()->setDesign(AppDesign::light(), AppTheme::light());
    QCoreApplication::processEvents();
    EXPECT_EQ(pixelAt(card, surface), AppDesign::light().surface);
}
