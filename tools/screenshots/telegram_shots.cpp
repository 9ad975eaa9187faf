// The Telegram alert settings: each step, the tutorial's pages and the
// dialogs. Bots are created against a small fake of the Bot API on
// 127.0.0.1 (the program's Bot API address is pointed at it before the
// program starts), so no outside host is asked. Run with a keyring (the
// bots are stored in it).
#include "alert_card_shots.h"
#include "route_shots.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "shot_helpers.h"

#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/components/bot_list_component.h"
#include "telegram/src/ui/components/create_bots_component.h"
#include "telegram/src/ui/pages/telegram_page.h"
#include "telegram/src/ui/views/telegram_step_one_view.h"
#include "telegram/src/ui/views/telegram_step_two_view.h"
#include "app/core/ui/widgets/icon_button.h"
#include "telegram/src/ui/widgets/bot_card_widget.h"
#include "telegram/src/ui/widgets/tutorial_telegram_widget.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <cstdio>

using namespace Telegram;

namespace {

// The same number gives the same text, so serve recognises a bot by building its token again.
// token(1) is 123456781, then :AAH, then 32 times the letter b; both the number and the letter
// move with n.
QString token(int n) { return QStringLiteral("%1:AAH%2").arg(123456780 + n).arg(QString(32, QLatin1Char('a' + n))); }

// Answers getMe for the bots "joao_bot", "maria_bot", … (token(1), token(2),
// …), getUpdates with the code it is told, sendMessage with ok; 401 for any
// other token. `hold` keeps getUpdates unanswered (the progress dialog).
class FakeApi
{
public:
    // The text getUpdates puts after /start. create copies it from the bloc before each attempt,
    // so the reply carries the code of the page now shown.
    QString code;
    // True makes getUpdates answer with an empty list, which is how the chat-not-started dialog is
    // brought up.
    bool withoutMessages = false;
    bool hold = false;

    FakeApi()
    {
        // No port is given, so the system picks a free one. url reads that port back, so listening
        // has to start before anybody asks for the address.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied. Each
            // socket is the context of its own handler, and deletes itself once the client has
            // gone.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several pieces. What has come so far is kept on the socket
        // itself, so connections open at the same time do not mix, and serve starts over with each
        // piece until the request is whole.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lower case only for finding the header, whose name may be written either way. The path
        // is read from the untouched buffer, because tokens contain capitals.
        const QByteArray head = buffer.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // The offset 15 is the length of "content-length:". With no such header the body counts as
        // empty. A head of 120 bytes with a body of 30 is complete at 120 + 4 + 30 = 154 bytes,
        // the 4 being the blank line after the head.
        const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
        if (buffer.size() < end + 4 + length)
            return;
        // The second word of the request line. It is decoded first because a client may send the
        // token's colon percent-encoded, and the comparison below needs the plain text.
        const QString path = QUrl::fromPercentEncoding(buffer.left(buffer.indexOf('\r')).split(' ').value(1));
        const QString method = path.section(QLatin1Char('/'), -1);
        // The path has the form /bot, token, slash, method: mid(4) drops "/bot" and the first
        // section of what is left is the token.
        const QString tokenText = path.mid(4).section(QLatin1Char('/'), 0, 0);
        static const QStringList names{QStringLiteral("joao_bot"), QStringLiteral("maria_bot"),
                                       QStringLiteral("alertas_ups_bot"), QStringLiteral("sala_servidores_bot"),
                                       QStringLiteral("portaria_bot")};
        // Stays -1 for a token outside the five names, and that alone decides between 200 and 401.
        // The names count from 0 and the tokens from 1, so token(1) finds names[0].
        int bot = -1;
        for (int i = 0; i < names.size(); ++i) {
            if (tokenText == token(i + 1))
                bot = i;
        }
        QJsonObject reply{{"ok", bot >= 0}};
        int status = bot >= 0 ? 200 : 401;
        if (bot >= 0 && method == QLatin1String("getMe")) {
            reply.insert("result", QJsonObject{{"id", 1}, {"first_name", "Bot"}, {"username", names[bot]}});
        } else if (bot >= 0 && method == QLatin1String("getUpdates")) {
            // Nothing is written and the socket stays open, so the client waits until it gives up.
            // The flag is read when a request arrives; clearing it later does not answer one
            // already held.
            if (hold)
                return;
            // The chat id is 500 plus the bot's index, so two bots do not share a chat: joao_bot
            // gets 500 and maria_bot 501.
            QJsonArray updates;
            if (!withoutMessages)
                updates.append(QJsonObject{
                    {"update_id", 1},
                    {"message", QJsonObject{{"chat", QJsonObject{{"id", 500 + bot}, {"type", "private"}}},
                                            {"text", QStringLiteral("/start ") + code}}}});
            reply.insert("result", updates);
        }
        const QByteArray body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes after the pending bytes are sent. With one request to a connection, the buffer
        // kept on the socket needs no clearing.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

FakeApi &api()
{
    // Built on the first call and shared by the address, the create helper and the states, so a
    // flag set in one place is seen by the running server.
    static FakeApi fake;
    return fake;
}

TelegramPage *page(Router &router) { return shots::pageOf<TelegramPage>(router); }

bool waitState(Router &router, const std::function<bool(const TelegramBloc &)> &done)
{
    // The page is looked up again at each poll, and a missing page counts as "not yet". states
    // does not check the result: after a wait that runs out it goes on, and the next picture shows
    // whatever is there.
    return shots::waitFor([&] {
        TelegramPage *p = page(router);
        return p && done(*p->bloc());
    });
}

// Types into a field as a user does.
void type(TextFieldCore *field, const QString &text)
{
    if (!field)
        return;
    field->setText(text);
    shots::settle(50);
}

// Scrolls the frame to the bot list (under the card below 1400 wide), or
// back to the top.
void scrollToList(TelegramPage *page, bool down)
{
    // Climbs from the page to the nearest scroll area around it and moves only that one; without
    // one, just the pause is left.
    for (QWidget *w = page; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            area->verticalScrollBar()->setValue(down ? area->verticalScrollBar()->maximum() : 0);
            break;
        }
    }
    shots::settle(100);
}

TelegramStepTwoView *stepTwo(Router &router)
{
    TelegramPage *p = page(router);
    return p ? p->createBots()->stepTwo() : nullptr;
}

void create(Router &router, int n, const QString &username)
{
    TelegramPage *p = page(router);
    if (!p)
        return;
    // Has to come before the button is pressed, since the creation asks getUpdates for this code.
    // n chooses the token and so the name getMe returns; username is only what is typed, and the
    // two may differ on purpose.
    api().code = p->bloc()->startCode();
    TelegramStepTwoView *view = stepTwo(router);
    if (!view)
        return;
    type(view->usernameField(), username);
    type(view->tokenField(), token(n));
    shots::press(view->addButton());
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    TelegramPage *p = page(router);
    if (!p) {
        std::fprintf(stderr, "the Telegram page is not shown\n");
        return;
    }
    // The dialogs, toasts and tutorial pages are taken at this one width; other widths get only
    // the pictures outside the dialogs blocks.
    const bool dialogs = p->window()->width() == 1280;
    auto bloc = p->bloc();
    // Alerts on, two alerts chosen: the second has the longest title.
    if (!bloc->model().isEnabled) {
        p->createBots()->enabledSwitch()->props().onChanged(true);
        waitState(router, [](const TelegramBloc &b) { return b.model().isEnabled; });
    }
    bloc->add<ToggleAlertEvent>(0, true);
    bloc->add<ToggleAlertEvent>(5, true);
    shots::settle(900); // the cards slide
    save(QStringLiteral("alerts"));
    // "Rede elétrica" opened: every sub-alert down to "Sobrecarga".
    shots::openChosenCard(p->createBots()->stepOne()->chooser(), 0);
    save(QStringLiteral("alerts_grid_open"));
    if (dialogs) {
        // Switching off through the control raises a question. It is closed unanswered, because
        // the steps below need the alerts on.
        p->createBots()->enabledSwitch()->props().onChanged(false);
        shots::settle(400);
        save(QStringLiteral("disable_dialog"));
        shots::closeDialogs(p);
    }

    // The bot step, nothing added yet, a name and a token typed.
    shots::press(p->createBots()->stepOne()->saveButton());
    // The two views belong to different steps, so the fields of the bot step are looked for only
    // after the bloc reports step 1.
    waitState(router, [](const TelegramBloc &b) { return b.state()->step == 1; });
    shots::settle(300);
    if (TelegramStepTwoView *view = stepTwo(router)) {
        type(view->usernameField(), QStringLiteral("joao_bot"));
        type(view->tokenField(), token(1));
    }
    save(QStringLiteral("bots_empty"));

    if (dialogs) {
        // The tutorial, page by page, and the second picture of pages 6 and 7.
        if (TelegramStepTwoView *view = stepTwo(router)) {
            shots::press(view->tutorialButton());
            shots::settle(300);
            // Without a dialog, or with other content in it, this is null and the loop below takes
            // no picture.
            auto *tutorial = view->tutorialDialog()
                                 ? qobject_cast<TutorialTelegramWidget *>(view->tutorialDialog()->content())
                                 : nullptr;
            for (int pageIndex = 0; tutorial && pageIndex < 7; ++pageIndex) {
                shots::settle(350);
                save(QStringLiteral("tutorial_%1").arg(pageIndex + 1));
                // Indexes 5 and 6 are pages 6 and 7, giving tutorial_6b and tutorial_7b. Next is
                // pressed six times for seven pages, so the last one stays open until the dialogs
                // are closed.
                if (pageIndex >= 5) {
                    tutorial->onCheckedItemIndex(1);
                    shots::settle(100);
                    save(QStringLiteral("tutorial_%1b").arg(pageIndex + 1));
                }
                if (pageIndex < 6)
                    shots::press(tutorial->nextButton());
            }
            shots::closeDialogs(p);
        }
        // The dialogs of a creation.
        api().hold = true;
        // With getUpdates held, the progress dialog stays up long enough to be pictured. The wait
        // after closing it lets this attempt end before the next begins, and the second closing
        // removes anything its end has raised.
        create(router, 1, QStringLiteral("joao_bot"));
        shots::settle(300);
        save(QStringLiteral("creating_dialog"));
        shots::closeDialogs(p);
        waitState(router, [](const TelegramBloc &b) { return !b.isCreating(); });
        shots::closeDialogs(p);
        api().hold = false;
        // Number 9 is outside the five known tokens, so getMe answers 401.
        create(router, 9, QStringLiteral("joao_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotTokenError>(); });
        shots::settle(300);
        save(QStringLiteral("token_dialog"));
        shots::closeDialogs(p);
        // token(1) belongs to joao_bot; the capital J alone makes the typed name differ from the
        // answer of getMe.
        create(router, 1, QStringLiteral("Joao_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotUsernameError>(); });
        shots::settle(300);
        save(QStringLiteral("username_dialog"));
        shots::closeDialogs(p);
        api().withoutMessages = true;
        create(router, 1, QStringLiteral("joao_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotChatNotStartedError>(); });
        shots::settle(300);
        save(QStringLiteral("chat_not_started_dialog"));
        shots::closeDialogs(p);
        api().withoutMessages = false;
    }

    // Bots added: the success toast, then the list.
    create(router, 1, QStringLiteral("joao_bot"));
    waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotConnectionSuccess>(); });
    shots::closeDialogs(p);
    shots::settle(400);
    if (dialogs)
        save(QStringLiteral("created_toast"));
    create(router, 2, QStringLiteral("maria_bot"));
    // Waits on the number of bots, because the state may still be the success left by the first
    // one.
    waitState(router, [](const TelegramBloc &b) { return b.model().bots.size() == 2; });
    shots::closeDialogs(p);
    shots::settle(400);
    scrollToList(p, true);
    save(QStringLiteral("bots_list"));
    scrollToList(p, false);

    if (dialogs) {
        // The same name and token as the first bot, which is still in the list.
        create(router, 1, QStringLiteral("joao_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotAlreadyExistsError>(); });
        shots::settle(300);
        save(QStringLiteral("exists_dialog"));
        shots::closeDialogs(p);
        create(router, 3, QStringLiteral("alertas_ups_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.model().bots.size() == 3; });
        create(router, 4, QStringLiteral("sala_servidores_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.model().bots.size() == 4; });
        shots::closeDialogs(p);
        // Four bots are stored by now, and the fifth meets the limit.
        create(router, 5, QStringLiteral("portaria_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotLimitReachedError>(); });
        shots::settle(300);
        save(QStringLiteral("limit_dialog"));
        shots::closeDialogs(p);
        // Index 3 is the fourth bot. Removing it makes room again and frees token(4), so the
        // attempt below fails on the connection and not on the limit or a duplicate.
        bloc->add<DeleteBotEvent>(3);
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotDeletedState>(); });
        shots::settle(400);
        scrollToList(p, true);
        save(QStringLiteral("deleted_toast"));
        scrollToList(p, false);
        // A connection that fails: getUpdates stays unanswered past the
        // client's 5 seconds.
        api().hold = true;
        create(router, 4, QStringLiteral("sala_servidores_bot"));
        waitState(router, [](const TelegramBloc &b) { return b.stateIs<BotConnectionError>(); });
        shots::settle(300);
        save(QStringLiteral("connection_dialog"));
        shots::closeDialogs(p);
        api().hold = false;
        if (auto *list = p->botList(); list && !list->cards().isEmpty()) {
            scrollToList(p, true);
            // Only the question is pictured; it is closed without a confirmation, and the bots are
            // removed by the loop below.
            shots::press(list->cards().first()->deleteButton());
            shots::settle(300);
            save(QStringLiteral("delete_dialog"));
            scrollToList(p, false);
            shots::closeDialogs(p);
        }
    }
    // Leaves the stores as it found them: no bots, alerts off.
    while (!bloc->model().bots.isEmpty()) {
        // Index 0 is valid because the loop runs only while bots remain. Waiting for the count to
        // drop keeps the next deletion from being sent against the old list.
        const int before = int(bloc->model().bots.size());
        bloc->add<DeleteBotEvent>(0);
        waitState(router, [before](const TelegramBloc &b) { return b.model().bots.size() < before; });
    }
    bloc->add<ClearStepOneEvent>();
    bloc->add<ChangeStepEvent>(0);
    waitState(router, [](const TelegramBloc &b) { return b.state()->step == 0; });
    // Sent to the bloc directly, since the switch would open the question pictured earlier.
    bloc->add<ToggleTelegramEnabledEvent>(false);
    waitState(router, [](const TelegramBloc &b) { return !b.model().isEnabled; });
    // No toast of these steps is left for the next pictures.
    if (DialogHost *host = DialogHost::of(p); host && host->currentToast())
        host->currentToast()->dismissNow();
    shots::settle(300);
}

} // namespace

// The first call also builds the server, so the port in the address is already open.
QString telegramShotsApiUrl() { return api().url(); }

RouteShots telegramShots()
{
    RouteShots shots;
    shots.path = QStringLiteral("/telegram/");
    shots.states = states;
    return shots;
}
