// What a user reads in the real window: texts and pictures that must stand
// out from what is under them, in both themes, and texts that must be whole
// at every width class. The program runs against the UPS simulator and a
// loopback fake of the Telegram Bot API.
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/alert_chooser/alert_column_box.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/oberix_popup/oberix_popup_core.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_image.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "platform/di/injector.h"
#include "support/contrast_check.h"
#include "support/fake_bot_api.h"
#include "support/history_management_host.h"
#include "support/kit_tree_check.h"
#include "support/telegram_fixture.h"
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"
#include "email_server/src/ui/components/email_server_stepper_component.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "email_server/src/ui/components/email_server_switch_component.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "oberix/src/ui/pages/oberix_page.h"
#include "shutdown/src/ui/components/shutdown_form_field.h"
#include "shutdown/src/ui/pages/shutdown_page.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "support/pointer.h"
#include "support/wait_until_still.h"
#include "telegram/src/ui/components/create_bots_component.h"
#include "telegram/src/ui/pages/telegram_page.h"
#include "telegram/src/ui/views/telegram_step_one_view.h"
#include "telegram/src/ui/views/telegram_step_two_view.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"
#include "ups_history_management/src/ui/widgets/calendar_picker.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The program in its window, its Telegram page talking to `api`.
class ReadableWindow : public HistoryManagementHost
{
protected:
    void SetUp() override
    {
        // The address has to be in the environment before the base SetUp runs, so that whatever is
        // started there can already read it.
        savedApi = qgetenv("VANTELO_TELEGRAM_API_URL");
        qputenv("VANTELO_TELEGRAM_API_URL", api.url().toString().toLocal8Bit());
        HistoryManagementHost::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base is torn down while the fake's address still applies, and
        // the old value comes back afterwards.
        HistoryManagementHost::TearDown();
        qputenv("VANTELO_TELEGRAM_API_URL", savedApi);
    }
    // Tutorials counted as already seen, so that they do not open over the pages these tests visit
    // and take the clicks meant for them.
    QStringList presentedTutorials() const override
    {
        return {QStringLiteral("/"), QStringLiteral("/telegram/"), QStringLiteral("/ups_history_management/"),
                QStringLiteral("/status_history/"), QStringLiteral("/email_server/"), QStringLiteral("/oberix/"),
                QStringLiteral("/shutdown/")};
    }

    // A press and release where the pointer is, delivered to whatever is
    // under it there.
    void clickOn(QWidget *target)
    {
        // A fatal assertion leaves this helper and not the test that called it, so a test goes on
        // after a failed click and meets the consequence in its next wait.
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapTo(window.get(), target->rect().center());
        // childAt gives the innermost visible child at that point. If something covers the target,
        // the cover receives the click, just as it would from a real pointer, and the target does
        // not react.
        QWidget *under = window->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), at));
        pumpEvents(150ms);
    }
    // Clicks the editor first and then sends the keys to it directly. Text already in the field is
    // not removed here, so a caller that fills the same field again clears it beforehand.
    void typeInto(TextFieldCore *field, const QString &text)
    {
        clickOn(field->editor());
        QTest::keyClicks(field->editor(), text);
        pumpEvents(50ms);
    }
    void useTheme(bool dark)
    {
        // The contrast button toggles, so pressing it when the wanted theme is already shown would
        // switch away from it.
        if (widget->themeBloc()->showsDark() == dark)
            return;
        QWidget *frame = router->currentPage();
        clickOn(frame->findChild<QWidget *>(QStringLiteral("appBarButton:Contraste")));
        ASSERT_TRUE(waitUntil([&] { return widget->themeBloc()->showsDark() == dark; }));
        pumpEvents(150ms);
    }
    void resizeTo(int width)
    {
        // Pairs each width with a height: 800 gives 600, 1280 gives 800 and 1920 gives 1080.
        window->resize(width, width >= 1920 ? 1080 : width >= 1280 ? 800 : 600);
        pumpEvents(300ms);
    }
    QStringList unreadable(QWidget *scope) { return contrast_check::problems(window.get(), scope); }

    // The Telegram page, alerts switched on from its switch.
    TelegramPage *telegramOn()
    {
        // Gives null when the page cannot be opened, so callers check the result. Later failures
        // are recorded without stopping, because a function with a return value cannot hold a
        // fatal assertion.
        auto *page = go<TelegramPage>(QStringLiteral("/telegram/"));
        if (!page)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return page->bloc()->columnsLoaded(); }));
        // The click toggles, so this helper expects alerts to be off when it is called. A test
        // that returns to the page with alerts already on has to look at isEnabled first.
        clickOn(page->createBots()->enabledSwitch()->findChild<QWidget *>(QStringLiteral("switchTrack")));
        EXPECT_TRUE(waitUntil([&] { return page->bloc()->model().isEnabled; }));
        pumpEvents(1200ms); // the cards slide in
        return page;
    }

    // A fixture member is constructed before SetUp runs, so the address is known by the time it is
    // put in the environment.
    FakeBotApi api;
    QByteArray savedApi;
};

} // namespace

// The dialogs of a refused bot: their text box shows the dialog's surface
// under the text, in both themes.
TEST_F(ReadableWindow, TelegramBotDialogsAreReadableInBothThemes)
{
    TelegramPage *page = telegramOn();
    ASSERT_NE(page, nullptr);
    AlertCardCore *first = page->createBots()->stepOne()->chooser()->card(false, 0);
    ASSERT_NE(first, nullptr);
    // An alert has to be moved to the chosen side and saved before the second step, where the
    // bot's fields are, comes into being.
    clickOn(first->findChild<IconButton *>(QStringLiteral("alertCategory")));
    clickOn(page->createBots()->stepOne()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return page->createBots()->stepTwo() != nullptr; }));
    pumpEvents(300ms);
    // The fake knows this one bot. The first case types a name that does not belong to the token.
    // The second types the right name while no chat has been started, so the same token leads to
    // two different dialogs.
    const BotModel bot = telegramBot(3);
    api.addBot(bot.token, bot.chat.username);

    struct Case {
        const char *dialog;
        QString username;
    };
    // Another name than the bot's; then its own name, before any /start.
    const Case cases[] = {{"botUsernameDialog", QStringLiteral("outro_bot")}, {"chatNotStartedDialog", bot.chat.username}};
    for (const Case &c : cases) {
        for (bool dark : {true, false}) {
            SCOPED_TRACE(std::string(c.dialog) + (dark ? " dark" : " light"));
            // The theme is changed before the dialog opens, because clickOn delivers to whatever
            // lies on top and an open dialog could cover the contrast button.
            useTheme(dark);
            TelegramStepTwoView *two = page->createBots()->stepTwo();
            ASSERT_NE(two, nullptr);
            // The fields may still hold what the previous pass typed, and typeInto would add to
            // it.
            two->usernameField()->editor()->clear();
            two->tokenField()->editor()->clear();
            typeInto(two->usernameField(), c.username);
            typeInto(two->tokenField(), bot.token);
            clickOn(two->addButton());
            DialogRoute *route = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                // Looked up anew in each poll, and accepted only when open and carrying the
                // expected object name, so a dialog from an earlier case cannot satisfy the wait.
                route = topDialog();
                return route && !route->isClosed() && route->content()->objectName() == QLatin1String(c.dialog);
            }, 15s));
            pumpEvents(400ms);
            QWidget *box = route->content()->findChild<QWidget *>(QStringLiteral("telegramTextBox"));
            ASSERT_NE(box, nullptr);
            for (const QString &p : unreadable(box))
                ADD_FAILURE() << p.toStdString();
            route->close();
            // The next pass clicks the app bar and the form again, so the dialog has to be out of
            // the way first.
            ASSERT_TRUE(waitUntil([&] { return !topDialog() || topDialog()->isClosed(); }));
        }
    }
}

// The link's error picture is drawn in the danger colour and the test's
// success picture in the primary colour, whichever theme the popup opens in.
TEST_F(ReadableWindow, OberixPopupPicturesTakeTheThemesColours)
{
    go<QWidget>(QStringLiteral("/status_history/"));
    auto notifier = router->rootInjector()->get<AppNotifier>();
    for (bool dark : {true, false}) {
        useTheme(dark);
        const AppDesign &d = dark ? AppDesign::dark() : AppDesign::light();
        // Built inside the theme loop because the expected colours come from that pass's design:
        // in the dark pass the error case expects the dark design's danger colour, in the light
        // pass the light one's. The two popups also open by different routes, one from an error
        // given to the notifier and one shown directly.
        const struct {
            const char *what;
            std::function<void()> open;
            QColor colour;
        } cases[] = {
            {"error", [&] { notifier->addError(std::make_exception_ptr(SourceError())); }, d.danger},
            {"success",
             [&] { showDialog(router->currentPage(), new OberixPopupCore(OberixEventStatus::success, nullptr, {})); },
             d.primary},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (dark ? " dark" : " light"));
            c.open();
            ASSERT_TRUE(waitUntil([&] { return dialogContent<OberixPopupCore>() != nullptr; }));
            pumpEvents(400ms);
            auto *picture = dialogContent<OberixPopupCore>()->findChild<SvgImage *>(QStringLiteral("oberixPopupPicture"));
            ASSERT_NE(picture, nullptr);
            for (const QString &p : unreadable(picture))
                ADD_FAILURE() << p.toStdString();
            // The whole window is grabbed and the picture's rectangle read out of it, so the ink
            // is judged against what really lies beneath it. A grab of the picture alone would
            // lose that background.
            const QImage drawn = window->grab().toImage();
            const contrast_check::Reading reading =
                contrast_check::read(drawn, QRegion(QRect(picture->mapTo(window.get(), QPoint()), picture->size())));
            // QColor::name() gives the form #rrggbb, so the comparison is exact in red, green and
            // blue and leaves alpha out.
            EXPECT_EQ(QColor(reading.commonInk).name(), c.colour.name());
            topDialog()->close();
            // Without this wait the next case could find the old popup and measure the wrong
            // picture.
            ASSERT_TRUE(waitUntil([&] { return !dialogContent<OberixPopupCore>(); }));
        }
    }
}

// The battery-change dialog's note icon on the dark card.
TEST_F(ReadableWindow, BatteryChangeNoteIconStandsOutInBothThemes)
{
    go<QWidget>(QStringLiteral("/status_history/"));
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useTheme(dark);
        auto *frame = qobject_cast<RootPage *>(router->currentPage());
        // The current page may be the frame itself or a widget that contains it, so both are
        // tried.
        if (!frame)
            frame = router->currentPage()->findChild<RootPage *>();
        ASSERT_NE(frame, nullptr);
        clickOn(frame->findChild<IconButton *>(QStringLiteral("menuButton")));
        auto *group = frame->drawer()->findChild<DrawerExpansionWidget *>(QStringLiteral("drawerGroup:Configurações"));
        ASSERT_NE(group, nullptr);
        // The header click toggles the group. It may still be expanded from the first theme's
        // pass, and a click would then hide the entry needed next.
        if (!group->isExpanded())
            clickOn(frame->drawer()->findChild<QWidget *>(QStringLiteral("drawerHeader:Configurações")));
        pumpEvents(400ms);
        clickOn(frame->drawer()->findChild<QWidget *>(QStringLiteral("drawerEntry:Aviso de Troca da Bateria")));
        QWidget *icon = nullptr;
        // The icon is searched for again in each poll and has to be visible as well, since a
        // widget can exist before it is shown.
        ASSERT_TRUE(waitUntil([&] {
            DialogRoute *route = topDialog();
            icon = route && !route->isClosed() ? route->findChild<QWidget *>(QStringLiteral("dateNoteIcon")) : nullptr;
            return icon && icon->isVisible();
        }));
        pumpEvents(400ms);
        for (const QString &p : unreadable(icon))
            ADD_FAILURE() << p.toStdString();
        topDialog()->close();
        ASSERT_TRUE(waitUntil([&] { return !topDialog() || topDialog()->isClosed(); }));
    }
}

// Alert cards keep their whole title (the longest is "Teste de bateria até
// autonomia baixa"), and the empty selected box says so in small, heavy,
// secondary text, at every width class.
TEST_F(ReadableWindow, AlertCardTitlesAreWholeAndTheEmptyBoxIsSecondaryText)
{
    TelegramPage *page = telegramOn();
    ASSERT_NE(page, nullptr);
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        AlertChooserCore *chooser = page->createBots()->stepOne()->chooser();
        int titles = 0;
        for (AlertCardCore *card : chooser->findChildren<AlertCardCore *>()) {
            // findChildren also returns hidden cards, which the user does not see and which would
            // spoil the count below.
            if (!card->isVisible())
                continue;
            auto *title = card->findChild<QLabel *>();
            ASSERT_NE(title, nullptr);
            // Comparing with the title in the props catches a label whose text was shortened to
            // fit.
            EXPECT_EQ(title->text(), card->props().title);
            ++titles;
        }
        // Keeps the loop from passing on nothing: if no card were visible, none of the title
        // checks would run.
        EXPECT_EQ(titles, 9);
        // This test does not switch themes and judges by the dark design throughout, so it relies
        // on the window having opened dark.
        for (const QString &p : kit_tree_check::problems(chooser, AppDesign::dark(), widthTierFor(width)))
            ADD_FAILURE() << p.toStdString();

        // Hidden labels with the same text are ignored. If none is visible the pointer stays null
        // and the assertion after the loop reports it.
        QLabel *empty = nullptr;
        for (QLabel *label : chooser->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == AlertChooserCore::kEmptyText)
                empty = label;
        }
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->font().pixelSize(), 12);
        EXPECT_EQ(empty->font().weight(), QFont::Black);
        EXPECT_EQ(empty->palette().color(QPalette::WindowText), AppDesign::dark().secondaryText);
    }
}

namespace {

// "Rede elétrica" chosen and opened on `chooser`: every sub-alert row lies
// inside the card, and the last one ("Sobrecarga") is reached by the
// pointer and unticked, so overload alerts can be left out.
void expectEverySubAlertInReach(AlertChooserCore *chooser)
{
    // Needs a chooser on which "Rede elétrica" has not been chosen yet, as it has to be the first
    // card on the unchosen side.
    AlertCardCore *grid = chooser->card(false, 0);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->props().title, QStringLiteral("Rede elétrica"));
    auto *category = grid->findChild<IconButton *>(QStringLiteral("alertCategory"));
    // A click is aimed at a position worked out beforehand, so a card that is still sliding could
    // move out from under it.
    ASSERT_TRUE(waitUntilStill(category));
    pointerClick(category);
    AlertCardCore *chosen = nullptr;
    // The assignment inside the condition keeps the card that the successful poll found. It is a
    // lookup on the chosen side, separate from the card that was clicked.
    ASSERT_TRUE(waitUntil([&] { return (chosen = chooser->card(true, 0)) != nullptr; }));
    ASSERT_TRUE(waitUntilStill(chosen));
    // Choosing a category ticks all six of its sub-alerts, which is the starting point for
    // unticking one at the end.
    ASSERT_EQ(chosen->props().itemValues, QList<bool>(6, true));
    // Aims at the card's heading: halfway across and 20 pixels below the card's upper edge, which
    // itself lies kMargin below the top of the widget.
    pointerClick(chosen, QPoint(chosen->width() / 2, AlertCardCore::kMargin + 20));
    // The expanded flag alone does not show that the growth has ended. The rows are measured
    // against the card's height, so the height must have reached its target and the card must have
    // stopped moving.
    ASSERT_TRUE(waitUntil([&] {
        return chosen->isExpanded() && chosen->cardHeight() == chosen->targetHeight() && waitUntilStill(chosen);
    }, 5s));
    // The card as drawn, in the widget's own coordinates. With a margin of 8 and a height of 300,
    // for example, it covers rows 8 to 307, and a checkbox ending at 308 would stick out.
    const QRect card(0, AlertCardCore::kMargin, chosen->width(), chosen->cardHeight());
    const QList<CheckboxWithLabelCore *> rows = chosen->findChildren<CheckboxWithLabelCore *>();
    ASSERT_EQ(rows.size(), 6);
    for (CheckboxWithLabelCore *row : rows) {
        // The rows may be nested deeper inside the card, so their corner is mapped into the same
        // coordinates before the comparison.
        const QRect drawn(row->mapTo(chosen, QPoint(0, 0)), row->size());
        EXPECT_TRUE(card.contains(drawn)) << row->props().label.toStdString() << " at " << drawn.top() << "-"
                                          << drawn.bottom() << ", card ends at " << card.bottom();
    }
    // Taken by position and then confirmed by its label, because the expected list below depends
    // on its being the sixth value.
    CheckboxWithLabelCore *overload = rows.last();
    EXPECT_EQ(overload->props().label, QStringLiteral("Sobrecarga"));
    scrollIntoView(overload);
    pointerClick(overload, QPoint(5, overload->height() / 2));
    // The card is fetched again in each poll, since the change may have given the chooser a new
    // one. The list must differ in its last value alone: five true, then false.
    EXPECT_TRUE(waitUntil([&] {
        AlertCardCore *now = chooser->card(true, 0);
        return now && now->props().itemValues == (QList<bool>{true, true, true, true, true, false});
    }));
}

} // namespace

TEST_F(ReadableWindow, AnExpandedAlertCardShowsEverySubAlertOnTheTelegramAndEmailSteps)
{
    auto secure = router->rootInjector()->get<SecureStorage>();
    auto prefs = router->rootInjector()->get<LocalStorage>();
    const EmailServerModel record{"smtp.my-company.com", 587, "ana@my-company.com", "pw", false, {"bia@my-company.com"}};
    // The record is written through the service's own textOf, so its format is the one the program
    // uses. Both writes are awaited before a page opens, so that the e-mail page finds a filled
    // first step and its second step can be reached.
    waitForTask(secure->set(QString(StorageKeys::emailServer), SaveEmailServerSettingsServiceImpl::textOf(record)));
    waitForTask(prefs->set(QString(StorageKeys::emailAlertsEnabled), true));
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        {
            SCOPED_TRACE("Telegram");
            // Going home first leaves the page of the previous width. The helper needs a chooser
            // with nothing chosen, and it has just chosen a card there.
            ASSERT_TRUE(router->navigate(QStringLiteral("/")));
            TelegramPage *page = go<TelegramPage>(QStringLiteral("/telegram/"));
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(waitUntil([&] { return page->bloc()->columnsLoaded(); }));
            // Alerts stay on after the first width, and another click on the track would turn them
            // off again.
            if (!page->bloc()->model().isEnabled) {
                clickOn(page->createBots()->enabledSwitch()->findChild<QWidget *>(QStringLiteral("switchTrack")));
                ASSERT_TRUE(waitUntil([&] { return page->bloc()->model().isEnabled; }));
            }
            pumpEvents(1200ms); // the cards slide in
            expectEverySubAlertInReach(page->createBots()->stepOne()->chooser());
        }
        {
            SCOPED_TRACE("e-mail");
            ASSERT_TRUE(router->navigate(QStringLiteral("/")));
            EmailServerPage *page = go<EmailServerPage>(QStringLiteral("/email_server/"));
            ASSERT_NE(page, nullptr);
            QWidget *marker = page->stepper()->secondStep();
            // The marker leads nowhere until the stored settings make the second step reachable,
            // so this has to be waited for before the click.
            ASSERT_TRUE(waitUntil([&] { return page->stepper()->secondReachable(); }));
            ASSERT_TRUE(waitUntilStill(marker));
            pointerClick(marker);
            // stepTwo() is tested for null before loaded() is called on it, as the view may not
            // exist right after the click.
            ASSERT_TRUE(waitUntil([&] { return page->stepTwo() && page->stepTwo()->loaded(); }));
            pumpEvents(1200ms); // the cards slide in
            expectEverySubAlertInReach(page->stepTwo()->chooser());
        }
    }
}

// "Selecione um dia da semana" on the 250-wide date field of the weekly
// export, with no day chosen yet: the label is drawn whole, clear of the
// calendar icon.
TEST_F(ReadableWindow, WeekdayFieldLabelIsWhole)
{
    // The last value is the day, left empty on purpose: with a day set, the field would show it
    // and the label would not be in its resting place.
    const StatusExportingModel weekly{QDir::homePath(), ExportType::csv, ExportingFrequency::weekly, std::nullopt};
    // Both values are stored before the page is opened, so the export form starts out as weekly
    // and switched on.
    seed(QString(StorageKeys::statusExporting), weekly.toJson());
    seed(QString(StorageKeys::isAutomaticExportEnabled), true);
    auto *page = go<UpsHistoryManagementPage>(QStringLiteral("/ups_history_management/"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->recording() && page->recording()->isBuilt(); }));
    // The export part is on the second tab, index 1. The tab is changed after the first part has
    // been built, and the new part is then waited for in turn.
    page->changePage(1);
    ASSERT_TRUE(waitUntil([&] { return page->exporting() && page->exporting()->isBuilt(); }));
    pumpEvents(400ms);
    TextFieldCore *field = page->exporting()->calendar()->findChild<TextFieldCore *>();
    ASSERT_NE(field, nullptr);
    // The width this test is about. A wider field would leave room to spare and prove nothing.
    ASSERT_EQ(field->width(), 250);
    ASSERT_TRUE(field->editor()->text().isEmpty());
    // Where the label rests, its ink ends before the icon's column: the
    // columns between the input and the icon stay clear.
    const QImage drawn = field->grab().toImage();
    const QRect input = field->editor()->geometry();
    // With a field 250 wide this is 226, so the last column examined is 225.
    const int iconLeft = field->width() - 20 - 4;
    // One pixel near the upper right corner of the input serves as the background that the columns
    // beyond it are compared with.
    const QRgb under = drawn.pixel(input.right() - 1, input.top() + 1);
    // QRect::right() is the last column inside the rectangle, so the scan starts one further on.
    // If the input ended at column 215, columns 216 to 225 would be read. Equal colours have a
    // contrast of 1, and 1.15 leaves a little room for shading while ink would exceed it.
    for (int x = input.right() + 1; x < iconLeft; ++x) {
        for (int y = input.top(); y <= input.bottom(); ++y)
            EXPECT_LT(contrast_check::contrast(drawn.pixel(x, y), under), 1.15) << "ink at " << x << "," << y;
    }
}

// The tutorial's text box shows whole lines: at every width class, and
// wherever the wheel scrolls it, each line is either in sight or out of it.
TEST_F(ReadableWindow, TutorialTextBoxNeverCutsALine)
{
    go<QWidget>(QStringLiteral("/email_server/"));
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        // The tutorial counts as already seen, so it is opened here through the help button, once
        // for each width.
        clickOn(router->currentPage()->findChild<QWidget *>(QStringLiteral("appBarButton:Ajuda")));
        TutorialPopupCore *popup = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (popup = dialogContent<TutorialPopupCore>()) != nullptr; }));
        pumpEvents(700ms);
        TutorialContentCore *content = popup->page(popup->currentPage());
        QScrollArea *box = content->textBox();
        auto *text = qobject_cast<QLabel *>(box->widget());
        ASSERT_NE(text, nullptr);
        const int line = QFontMetrics(text->font()).lineSpacing();
        // The margins are taken off before dividing. A label 200 high with margins of 4 above and
        // below and a line spacing of 16 has 192 / 16 = 12 lines.
        const int lines = (text->height() - text->contentsMargins().top() - text->contentsMargins().bottom()) / line;
        QScrollBar *bar = box->verticalScrollBar();
        // Measures first and scrolls afterwards, so the position at opening is checked too. The
        // loop ends at the bottom of the text, and the limit of 12 ends it even if the wheel does
        // not get that far.
        for (int step = 0; step < 12; ++step) {
            const int top = text->mapTo(box->viewport(), QPoint(0, text->contentsMargins().top())).y();
            for (int i = 0; i < lines; ++i) {
                const int from = top + i * line;
                const int to = from + line;
                const bool inSight = from >= 0 && to <= box->viewport()->height();
                const bool outOfSight = to <= 0 || from >= box->viewport()->height();
                EXPECT_TRUE(inSight || outOfSight)
                    << "line " << i << " spans " << from << ".." << to << " of " << box->viewport()->height()
                    << " at scroll " << bar->value();
            }
            if (bar->value() == bar->maximum())
                break;
            const QPoint centre = box->viewport()->rect().center();
            // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
            // The event goes straight to the viewport, so the scroll area handles it as it would a
            // real one.
            QWheelEvent wheel(centre, box->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box->viewport(), &wheel);
            pumpEvents(50ms);
        }
        topDialog()->close();
        ASSERT_TRUE(waitUntil([&] { return !dialogContent<TutorialPopupCore>(); }));
    }
}

namespace {

// The contrast the text of `field` (what was typed or chosen) is drawn at
// on the field's background, as the window shows it.
contrast_check::Reading drawnText(QWidget *window, TextFieldCore *field)
{
    // Converted to a format without transparency, so that each pixel read is a plain colour.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window->devicePixelRatioF();
    QLineEdit *editor = field->editor();
    const QRect area(editor->mapTo(window, QPoint()), editor->size());
    // The grab is in device pixels while widget geometry is in logical ones. At a ratio of 2, an
    // editor at (100, 50) measuring 200 by 30 is read at (200, 100) measuring 400 by 60. Without
    // the scaling the wrong part of the picture would be measured.
    return contrast_check::read(shot, QRegion(QRect(area.topLeft() * ratio, area.size() * ratio)));
}

} // namespace

// What the user types in a field, and what they choose in a select, reads
// in the theme's text colour (at least 4.5:1 on the field's background), in
// the light theme as in the dark: on the e-mail, Oberix and shutdown forms
// and the recording interval, each page entered from the drawer, each
// value typed where the pointer puts the cursor or chosen from the list.
TEST_F(ReadableWindow, TypedAndChosenValuesReadInTheThemesTextColour)
{
    // The drawer groups that lead to an entry, outermost first. The e-mail and Oberix entries lie
    // one group deeper than the other two.
    const QStringList connection{QStringLiteral("Configurações"), QStringLiteral("Conexão")};
    const QStringList settings{QStringLiteral("Configurações")};
    // Turns on the page's switch, as a user does before a form can be
    // filled in.
    const auto switchOn = [&](SwitchCore *toggle) {
        ASSERT_NE(toggle, nullptr);
        // The track toggles, so a switch that is already on is left alone.
        if (!toggle->props().value)
            clickOn(toggle->track());
        ASSERT_TRUE(waitUntil([&] { return toggle->props().value; }));
        pumpEvents(300ms);
    };
    const auto check = [&](TextFieldCore *field, const char *what) {
        ASSERT_NE(field, nullptr) << what;
        // The value typed beforehand stays in the field while the theme changes around it, so this
        // also catches a text colour fixed when the field was filled. Light comes first because
        // that is the theme the test works in.
        for (bool dark : {false, true}) {
            useTheme(dark);
            SCOPED_TRACE(std::string(what) + (dark ? ", dark" : ", light"));
            const AppDesign &d = dark ? AppDesign::dark() : AppDesign::light();
            // Two questions are put to the same reading: whether the text is strong enough against
            // its background, and whether it is the theme's own colour. Dark grey on white could
            // pass the first and still fail the second.
            const contrast_check::Reading drawn = drawnText(window.get(), field);
            EXPECT_GE(drawn.ratio, 4.5) << QColor(drawn.ink).name().toStdString() << " on "
                                        << QColor(drawn.background).name().toStdString();
            // The text colour itself, give or take the text's soft edge.
            EXPECT_LT(contrast_check::contrast(drawn.commonInk, d.text.rgba()), 1.5)
                << QColor(drawn.commonInk).name().toStdString();
        }
        // The loop ends in the dark theme. Going back to light gives the next field, and the next
        // page, the same starting point.
        useTheme(false);
    };
    useTheme(false);

    ASSERT_TRUE(enterFromDrawer(QStringLiteral("Alertas por E-mail"), QStringLiteral("/email_server/"), connection));
    auto *email = router->currentPage()->findChild<EmailServerPage *>();
    ASSERT_NE(email, nullptr);
    switchOn(email->switchComponent()->switchCore());
    // The fields become usable some time after the switch is on, and keys sent to a disabled
    // editor would be lost.
    ASSERT_TRUE(waitUntil([&] { return email->stepOne() && email->stepOne()->serverField()->isEnabled(); }));
    EmailServerStepOneView *smtp = email->stepOne();
    typeInto(smtp->serverField(), QStringLiteral("smtp.exemplo.com.br"));
    typeInto(smtp->userField(), QStringLiteral("alertas@exemplo.com.br"));
    // The password is drawn as masking characters, and their colour is measured in the same way as
    // ordinary text.
    typeInto(smtp->passwordField(), QStringLiteral("senha"));
    check(smtp->serverField(), "e-mail server");
    check(smtp->userField(), "e-mail user");
    check(smtp->passwordField(), "e-mail password, hidden");

    ASSERT_TRUE(enterFromDrawer(QStringLiteral("Conexão Oberix"), QStringLiteral("/oberix/"), connection));
    auto *oberix = router->currentPage()->findChild<OberixPage *>();
    ASSERT_NE(oberix, nullptr);
    switchOn(oberix->switchCore());
    ASSERT_TRUE(waitUntil([&] { return oberix->stepOne() && oberix->stepOne()->domainField()->isEnabled(); }));
    typeInto(oberix->stepOne()->domainField(), QStringLiteral("192.168.0.10"));
    check(oberix->stepOne()->domainField(), "Oberix address");

    ASSERT_TRUE(enterFromDrawer(QStringLiteral("Shutdown"), QStringLiteral("/shutdown/"), settings));
    auto *shutdown = router->currentPage()->findChild<ShutdownPage *>();
    ASSERT_NE(shutdown, nullptr);
    // The switch is clicked by position, so the page has to have stopped moving first.
    ASSERT_TRUE(waitUntilStill(shutdown->enableSwitch()->track()));
    switchOn(shutdown->enableSwitch());
    TextFieldCore *computer = shutdown->computerDelay()->field();
    ASSERT_TRUE(waitUntil([&] { return computer->isEnabled(); }));
    computer->editor()->selectAll();
    typeInto(computer, QStringLiteral("15"));
    check(computer, "computer's delay");

    ASSERT_TRUE(enterFromDrawer(QStringLiteral("Gestão do Histórico do UPS"), QStringLiteral("/ups_history_management/"),
                                settings));
    auto *history = router->currentPage()->findChild<UpsHistoryManagementPage *>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitUntil([&] { return history->recording() != nullptr; }));
    DataRecordingComponent *recording = history->recording();
    // The select is enabled when recording is already on, and then there is nothing to switch.
    // Otherwise the recording switch has to be turned on before a choice can be made.
    if (!recording->intervalSelect()->isEnabled())
        switchOn(recording->findChild<SwitchCore *>());
    ASSERT_TRUE(waitUntil([&] { return recording->intervalSelect()->isEnabled(); }));
    const auto &items = recording->intervalSelect()->props().items;
    // With at least two entries the last is a different one from the first, so choosing it means
    // picking from the list.
    ASSERT_GE(items.size(), 2u);
    choose(recording->intervalSelect(), items.back().label);
    // The chosen label has to be in the field before its colour is measured, or the reading would
    // be of some other text.
    ASSERT_EQ(recording->intervalSelect()->field()->text(), items.back().label);
    check(recording->intervalSelect()->field(), "recording interval, chosen");
}
