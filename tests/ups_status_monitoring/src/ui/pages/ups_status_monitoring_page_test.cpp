/*
 * Runs the home page against a UPS simulator and reads back what it paints, from the serial link
 * through the polled status and the bloc to the cards. In the page tests, simulator commands
 * change what the UPS reports, while charge and reachability come from fakes; the tests then wait
 * for the page to catch up, since a reading arrives by polling and not with the command. The last
 * test opens the whole program as on a first start and compares the card rows with the tutorial
 * open and closed.
 */
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/ui/widgets/no_connection_core.h"
#include "platform/cron/cron_scheduler.h"
#include "support/app_route_host.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_internet_connection_service.h"
#include "support/kit_host.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/components/card_list_component.h"
#include "ups_status_monitoring/src/ui/widgets/loading_status_card.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"
#include "support/wait_until_still.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Pixels of `rect` whose colour is close to `color`.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &color)
{
    // Distance is the sum of the red, green and blue differences: for a target of (200, 100, 50),
    // a pixel of (190, 110, 60) is 30 away and counts, one of (180, 120, 50) is 40 away and does
    // not. QRect's right and bottom belong to the rect, hence the <= bounds.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) + qAbs(c.green() - color.green()) + qAbs(c.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// The home page over the real UPS link, status poll and connection state,
// against the simulator; the charge estimate and the reachability answer are
// set by the test.
class UpsStatusMonitoringPageTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        ups = std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        ASSERT_TRUE(waitUntil([&] { return ups->isConnected(); })) << "the simulator was not found";
        connection = std::make_shared<GetConnectionStateServiceImpl>(*ups);
        // The status service takes bare pointers to ups and scheduler, so both are members and
        // stay alive through the test body and TearDown().
        status = std::make_shared<GetStatusServiceImpl>(ups.get(), &scheduler);
        charge->estimate = 100;
        internet->connected = true;
        bloc = std::make_shared<UpsStatusMonitoringBloc>(connection, status, charge, internet);
        page = host.add(new UpsStatusMonitoringPage(bloc));
    }

    void TearDown() override
    {
        // From consumer to source: the bloc stops following first, then the status service closes,
        // and the base fixture comes last.
        bloc->close();
        status->close();
        UpsSimulatorFixture::TearDown();
    }

    QList<StatusCardWidget *> cards() const
    {
        // Placeholders are left out, so the list is empty while the page is loading, and a size of
        // 8 means that the values are on show.
        QList<StatusCardWidget *> list;
        for (QWidget *item : page->cardList()->items()) {
            if (auto *card = qobject_cast<StatusCardWidget *>(item))
                list << card;
        }
        return list;
    }

    QStringList titles() const
    {
        QStringList list;
        for (StatusCardWidget *card : cards())
            list << card->model()->title();
        return list;
    }

    bool showsTitles(const QStringList &expected)
    {
        // Compares the whole list on each try, since a poll may fall between two commands and show
        // a mix of old and new values.
        return waitUntil([&] { return titles() == expected; });
    }

    KitHost host{1280, true};
    CronScheduler scheduler;
    std::shared_ptr<UpsSerialServiceImpl> ups;
    std::shared_ptr<GetConnectionStateServiceImpl> connection;
    std::shared_ptr<GetStatusServiceImpl> status;
    std::shared_ptr<FakeBatteryChargeService> charge = std::make_shared<FakeBatteryChargeService>();
    std::shared_ptr<FakeInternetConnectionService> internet = std::make_shared<FakeInternetConnectionService>();
    std::shared_ptr<UpsStatusMonitoringBloc> bloc;
    UpsStatusMonitoringPage *page = nullptr;
};

} // namespace

TEST_F(UpsStatusMonitoringPageTest, EachCardShowsItsValueInItsGradeColour)
{
    struct Case
    {
        const char *name;
        QStringList controls;
        double charge;
        bool internet;
        QStringList titles;
        QList<Severity> grades;
    };
    using S = Severity;
    // The simulator keeps its settings from case to case, so the order counts: the second case
    // sets no output voltage and still expects 220 from the first, and the third clears the bits
    // before it fails the mains. The mains failure brings input voltage and frequency to 0.
    const Case cases[] = {
        {"normal",
         {"set input 220.0", "set output 220.0", "set load 030", "set frequency 60.0", "set temperature 30.0",
          "set bits 00000000"},
         100,
         true,
         {"220", "220", "30", "60", "Conectado", "30", "100", "Rede\nElétrica"},
         {S::none, S::none, S::none, S::none, S::none, S::none, S::none, S::none}},
        {"alert: stabiliser, high load, 58.4 Hz, warm, a battery test at 40 %",
         {"set input 208.0", "set load 075", "set frequency 58.4", "set temperature 80.0", "set bits 00100100"},
         40,
         true,
         {"208", "220", "75", "58", "Conectado", "80", "40", "Bateria"},
         {S::alert, S::none, S::alert, S::alert, S::none, S::alert, S::alert, S::none}},
        {"danger: mains failure, overload, hot, battery at its end, no internet",
         {"set bits 00000000", "set load 095", "set temperature 96.0", "mains fail"},
         10,
         false,
         {"0", "220", "95", "0", "Desconectado", "96", "10", "Bateria"},
         {S::danger, S::none, S::danger, S::danger, S::danger, S::danger, S::danger, S::danger}},
    };
    const AppDesign &design = AppDesign::dark();
    for (const Case &c : cases) {
        for (const QString &line : c.controls)
            ASSERT_TRUE(simulator.set(line)) << line.toStdString();
        charge->estimate = c.charge;
        internet->connected = c.internet;
        ASSERT_TRUE(showsTitles(c.titles)) << c.name << ": " << titles().join('|').toStdString();
        const QList<StatusCardWidget *> shown = cards();
        // The titles matched just before and no events have run since, so shown has the same eight
        // entries as c.grades and the index fits both.
        for (int i = 0; i < shown.size(); ++i) {
            StatusCardWidget *card = shown.at(i);
            const Severity grade = c.grades.at(i);
            const QColor expected = grade == S::alert    ? design.alert
                                    : grade == S::danger ? design.danger
                                                         : design.primary;
            EXPECT_EQ(card->model()->severity(), grade) << c.name << ", card " << i;
            EXPECT_EQ(card->severityColor(), expected) << c.name << ", card " << i;
            // The value is painted in that colour, left of the icon.
            const QImage image = card->grab().toImage();
            const QRect card_ = card->cardRect();
            // The top left quarter keeps the icon out of the count; more than 20 matching pixels
            // are needed, so a few blended edge pixels do not pass for the value.
            const QRect valueArea(card_.left(), card_.top(), card_.width() / 2, card_.height() / 2);
            EXPECT_GT(pixelsNear(image, valueArea, expected), 20) << c.name << ", card " << i;
        }
    }
}

TEST_F(UpsStatusMonitoringPageTest, UnpluggingShowsTheNoConnectionViewAndReplugBringsTheCardsBack)
{
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 8; }));
    EXPECT_FALSE(page->showsNoConnection());

    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return page->showsNoConnection(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(page->noConnection()->isVisible());
    EXPECT_EQ(page->noConnection()->titleLabel()->text(), "UPS não conectado");
    EXPECT_FALSE(page->noConnection()->showHeader());
    EXPECT_TRUE(page->cardList()->items().isEmpty());

    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 8; }, std::chrono::seconds(60)));
    EXPECT_FALSE(page->showsNoConnection());
    EXPECT_TRUE(cards().first()->isVisible());
}

namespace {

// The real program on a first start: the home page's tutorial opens over it.
class HomeFirstStart : public AppRouteHost
{
protected:
    // No tutorial counts as already seen, so the home page opens its own.
    QStringList presentedTutorials() const override { return {}; }

    // The cards' rows, as counts from the top: {3, 3, 2}.
    QList<int> rows() const
    {
        // Cards with the same top edge in window coordinates share a row, and QMap returns its
        // values in key order, so the counts run from the top row down.
        QMap<int, int> byTop;
        for (StatusCardWidget *card : router->currentPage()->findChildren<StatusCardWidget *>())
            if (card->isVisible())
                ++byTop[card->mapTo(window.get(), QPoint()).y()];
        return byTop.values();
    }
};

} // namespace

// The cards stand in the rows they will keep while the first-start tutorial
// is open over them, at every width: closing it moves none of them.
TEST_F(HomeFirstStart, TheCardsKeepTheirRowsWhenTheTutorialCloses)
{
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        window->resize(width, width >= 1920 ? 1080 : width >= 1280 ? 800 : 600);
        pumpEvents(std::chrono::milliseconds(300));
        // The tutorial opens by itself only for the first width; once closed, it has to be opened
        // by a click for the later ones.
        if (width != 800) {
            // Back on a page whose tutorial was not seen: "Ajuda" opens it.
            pointerClick(rootPage()->findChild<QWidget *>(QStringLiteral("appBarButton:Ajuda")));
        }
        ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }, std::chrono::seconds(10)));
        ASSERT_TRUE(waitUntil([&] { return rows().size() > 0 && !rootPage()->findChild<LoadingStatusCard *>(); },
                              std::chrono::seconds(15)));
        // Rows are read only after the placeholders are gone and the layout has had time to rest;
        // a count taken in mid-change could differ from the later one for a reason other than the
        // tutorial.
        pumpEvents(std::chrono::milliseconds(600));
        const QList<int> open = rows();
        QWidget *close = openDialog()->content()->findChild<QWidget *>(QStringLiteral("tutorialClose"));
        ASSERT_NE(close, nullptr);
        // A click aimed at a button that is still moving could miss it.
        ASSERT_TRUE(waitUntilStill(close));
        pointerClick(close);
        ASSERT_TRUE(dialogsGone());
        pumpEvents(std::chrono::milliseconds(300));
        EXPECT_EQ(rows(), open);
    }
}
