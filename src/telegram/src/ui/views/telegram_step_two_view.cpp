/*
 * Guides the user through creating a bot and sends the typed name and token to the bloc. Two
 * sources drive the screen: bloc states arrive in apply(), which updates the fields, the code line
 * and the start link, and typing in the text controllers refreshes the add button and the link
 * directly. Adding a bot goes through submit(), which checks the token before an event is added;
 * link clicks go through open() to the URL opener. rebuild() follows the design and width tier,
 * while fitHeight() makes room for wrapped text.
 */
#include "telegram/src/ui/views/telegram_step_two_view.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/text_input_formatter.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/utils/url_opener.h"
#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/widgets/telegram_picture_view.h"
#include "telegram/src/ui/widgets/telegram_pictures.h"
#include "telegram/src/ui/widgets/tutorial_telegram_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

using namespace Telegram;

namespace {

const QColor kLinkColour(0xFF00A3FF);

// A link: underlined, in the link colour, opened on a click.
QLabel *makeLink(QWidget *parent, std::function<void(const QString &)> onOpen)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it doesn't open links itself, and onOpen depends on
    // that signal.
    label->setOpenExternalLinks(false);
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    // With parent as the context object, the connection ends when the view is destroyed, so the
    // captured this isn't called afterwards.
    QObject::connect(label, &QLabel::linkActivated, parent, std::move(onOpen));
    return label;
}

void setLink(QLabel *label, const QString &address)
{
    label->setProperty("address", address);
    // Both values go into one arg() call, which fills the markers in a single pass. In chained
    // calls a percent sequence in the address, such as %20, could be taken for a place marker. An
    // empty address empties the label.
    label->setText(address.isEmpty() ? QString()
                                     : QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%1</a>")
                                           .arg(address.toHtmlEscaped(), kLinkColour.name()));
}

KitLabel::Style stepTitleStyle()
{
    return [](const AppDesign &d, WidthTier t) {
        return t == WidthTier::wide ? d.h4(d.text, 900) : d.p1(d.text, 900);
    };
}

KitLabel::Style stepBodyStyle()
{
    return [](const AppDesign &d, WidthTier) { return d.p2(d.text); };
}

// Holds the opener until it has answered; a failure shows nothing.
QCoro::Task<void> openDetached(std::shared_ptr<UrlOpener> opener, QUrl url)
{
    // opener and url are by-value parameters, so they stay in the coroutine's frame while it is
    // suspended. The bool result is dropped, and catching everything keeps an exception from
    // ending up in a task nobody awaits.
    try {
        QCoro::Task<bool> opening = opener->open(std::move(url));
        co_await opening;
    } catch (...) {
    }
}

} // namespace

TelegramStepTwoView::TelegramStepTwoView(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener,
                                         QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_urlOpener(std::move(urlOpener)),
      m_usernameText(new TextController(this)), m_tokenText(new TextController(this))
{
    setObjectName(QStringLiteral("TelegramStepTwoView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(24);
    auto *halves = new QHBoxLayout;
    halves->setSpacing(24);

    // How to create a bot in Telegram.
    auto *left = new QVBoxLayout;
    left->setSpacing(12);
    m_leftTitle = new KitLabel(QStringLiteral("Crie o bot pelo Telegram"), stepTitleStyle(), true, this);
    m_leftTitle->setAlignment(Qt::AlignHCenter);
    m_qrText = new KitLabel(QStringLiteral("Leia o QR code para criar o bot pelo\n aplicativo do Telegram no seu celular"),
                            stepBodyStyle(), true, this);
    m_qrText->setAlignment(Qt::AlignHCenter);
    m_qr = new TelegramPictureView(TelegramPictures::kQrCode, this);
    m_qr->setObjectName(QStringLiteral("botFatherQrCode"));
    m_qr->setHeights(125, 150, 200);
    m_linkText = new KitLabel(QStringLiteral("Clique no link abaixo para criar o bot\n por meio do Telegram web no desktop"),
                              stepBodyStyle(), true, this);
    m_linkText->setAlignment(Qt::AlignHCenter);
    m_botFatherLink = makeLink(this, [this](const QString &address) { open(address); });
    m_botFatherLink->setObjectName(QStringLiteral("botFatherLink"));
    m_botFatherLink->setAlignment(Qt::AlignHCenter);
    setLink(m_botFatherLink, TelegramPictures::kBotFatherWebAddress);
    for (QWidget *w : std::initializer_list<QWidget *>{m_leftTitle, m_qrText, m_qr, m_linkText, m_botFatherLink})
        left->addWidget(w);
    left->addStretch(1);

    // Only keeps 2 pixels free between the columns; the view's own paintEvent() draws the line at
    // this widget's place.
    m_divider = new QWidget(this);
    m_divider->setFixedWidth(2);

    // The form.
    auto *right = new QVBoxLayout;
    right->setSpacing(16);
    m_formTitle = new KitLabel(QStringLiteral("Configuração de conexão"), stepTitleStyle(), true, this);
    m_username = new TextFieldCore({.label = QStringLiteral("Username Bot"), .controller = m_usernameText}, this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    // 46 is the length of the longest token validateToken() accepts: 10 digits, a colon and 35
    // characters.
    m_token = new TextFieldCore({.label = QStringLiteral("Token"),
                                 .inputFormatters = {TextInputFormatters::lengthLimit(46)},
                                 .controller = m_tokenText,
                                 .isPassword = true,
                                 .validator = [](const QString &text) { return validateToken(text); }},
                                this);
    m_token->setObjectName(QStringLiteral("tokenField"));
    m_code = new KitLabel(QString(), stepBodyStyle(), true, this);
    m_code->setObjectName(QStringLiteral("startCodeLine"));
    m_code->label()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_startLink = makeLink(this, [this](const QString &address) { open(address); });
    m_startLink->setObjectName(QStringLiteral("startLink"));
    right->addWidget(m_formTitle);
    right->addSpacing(8);
    right->addWidget(m_username);
    right->addSpacing(16);
    right->addWidget(m_token);
    right->addWidget(m_code);
    right->addWidget(m_startLink);
    right->addStretch(1);

    halves->addLayout(left, 1);
    halves->addWidget(m_divider);
    halves->addLayout(right, 1);
    outer->addLayout(halves, 1);

    std::weak_ptr<TelegramBloc> weak = m_bloc;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    m_tutorial = new ButtonCore({.label = QStringLiteral("Tutorial"),
                                 .onPressed =
                                     [this] {
                                         // One tutorial at a time: a second click does nothing
                                         // while the dialog is open. The QPointer turns null when
                                         // the dialog is deleted, and isClosed() covers one that
                                         // is closed but still exists.
                                         if (m_tutorialDialog && !m_tutorialDialog->isClosed())
                                             return;
                                         m_tutorialDialog = TutorialTelegramWidget::open(this);
                                     },
                                 .icon = QStringLiteral("assets/icons/information.svg"),
                                 .type = ButtonType::outline},
                                this);
    m_tutorial->setObjectName(QStringLiteral("tutorialButton"));
    m_clear = new ButtonCore({.label = QStringLiteral("Limpar"),
                              .onPressed =
                                  [weak] {
                                      if (auto bloc = weak.lock())
                                          bloc->add<ClearStepTwoEvent>();
                                  },
                              .type = ButtonType::outline},
                             this);
    m_clear->setObjectName(QStringLiteral("clearBotButton"));
    m_add = new ButtonCore({.label = QStringLiteral("Adicionar Bot"), .onPressed = [this] { submit(); }}, this);
    m_add->setObjectName(QStringLiteral("addBotButton"));
    buttons->addWidget(m_tutorial);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_add);
    outer->addLayout(buttons);

    // Connected after the buttons and links exist, because the refresh methods use them. The token
    // is no part of the start link, so a token change refreshes just the button.
    connect(m_usernameText, &TextController::textChanged, this, [this] {
        refreshButtons();
        refreshStartLink();
    });
    connect(m_tokenText, &TextController::textChanged, this, [this] { refreshButtons(); });
    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    apply(m_bloc->state());
    rebuild();
}

TelegramStepTwoView::~TelegramStepTwoView()
{
    // Its own dialog goes with it.
    if (m_tutorialDialog)
        m_tutorialDialog->close();
}

QLabel *TelegramStepTwoView::codeLine() const { return m_code->label(); }

// Outer spaces go first, then one leading @, so " @my_bot " and "my_bot" lead to the same address.
// A lone @ leaves an empty name, and setLink() then shows no link.
QString TelegramStepTwoView::startAddress(const QString &botName, const QString &code)
{
    QString name = botName.trimmed();
    if (name.startsWith(QLatin1Char('@')))
        name.remove(0, 1);
    if (name.isEmpty())
        return {};
    // Both parts are percent-encoded so that characters such as & or # can't end the parameter:
    // the code "a b" becomes a%20b. The two-value arg() leaves the resulting percent signs alone.
    return QStringLiteral("https://t.me/%1?start=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)), QString::fromLatin1(QUrl::toPercentEncoding(code)));
}

QString TelegramStepTwoView::codeText(const QString &code)
{
    return QStringLiteral("Envie o código %1 ao seu bot, ou abra o link, e depois clique em Adicionar Bot").arg(code);
}

std::optional<QString> TelegramStepTwoView::validateToken(const QString &token)
{
    // Being static, the pattern is compiled once. 123456789, a colon and 35 allowed characters
    // match, which returns nullopt for valid; with 7 digits before the colon the error text comes
    // back.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8,10}:[a-zA-Z0-9_-]{35}$"));
    if (pattern.match(token).hasMatch())
        return std::nullopt;
    return kTokenError;
}

void TelegramStepTwoView::apply(const std::shared_ptr<const TelegramState> &state)
{
    const bool on = state->model.isEnabled;
    for (TextFieldCore *field : {m_username, m_token}) {
        TextFieldCore::Props props = field->props();
        // Props are set only when the value changes, so a state that leaves alerts as they were
        // doesn't touch fields the user may be typing in.
        if (props.enabled != on) {
            props.enabled = on;
            field->setProps(std::move(props));
        }
    }
    // The code line and the link get their text before fitHeight(), which measures them.
    m_code->setText(codeText(state->startCode));
    refreshStartLink();
    fitHeight();
    refreshButtons();
}

void TelegramStepTwoView::refreshStartLink()
{
    setLink(m_startLink, startAddress(m_usernameText->text(), m_bloc->state()->startCode));
}

// The button needs both texts non-empty and no creation under way. The token's form isn't looked
// at here; submit() checks it on the click, so the button can be enabled with a token that is then
// refused.
void TelegramStepTwoView::refreshButtons()
{
    const bool creating = m_bloc->stateIs<CreatingBotState>() || m_bloc->isCreating();
    ButtonCore::Props add = m_add->props();
    const bool enabled = !m_usernameText->text().isEmpty() && !m_tokenText->text().isEmpty() && !creating;
    if (add.enabled != enabled) {
        add.enabled = enabled;
        m_add->setProps(std::move(add));
    }
}

// A token that fails validation adds no event. The name is sent as typed; the trimming in
// startAddress() affects just the link.
void TelegramStepTwoView::submit()
{
    if (!m_token->validate())
        return;
    m_bloc->add<CreateBotEvent>(m_usernameText->text(), m_tokenText->text());
}

void TelegramStepTwoView::open(const QString &address)
{
    // Nothing is shown when no browser takes it.
    if (!m_urlOpener || address.isEmpty())
        return;
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // openDetached() shares ownership of the opener, so the view may be destroyed meanwhile.
    openDetached(m_urlOpener, QUrl(address));
}

void TelegramStepTwoView::rebuild()
{
    const int fieldWidth = tier() == WidthTier::narrow ? 180 : 225;
    for (TextFieldCore *field : {m_username, m_token}) {
        TextFieldCore::Props props = field->props();
        if (props.width != fieldWidth) {
            props.width = fieldWidth;
            field->setProps(std::move(props));
        }
    }
    const AppDesign &d = design();
    const TextStyle link = d.p2();
    m_botFatherLink->setFont(link.font(font()));
    m_startLink->setFont(link.font(font()));
    update();
    KitWidget::rebuild();
}

void TelegramStepTwoView::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    fitHeight();
}

void TelegramStepTwoView::fitHeight()
{
    // Wrapped texts need more height at a narrower width: the card asks
    // for what the columns need at this width, so nothing overlaps.
    if (!layout() || !layout()->hasHeightForWidth())
        return;
    // A layout without an answer gives -1, hence the check above 0. Comparing with the present
    // minimum stops a loop: setMinimumHeight() can resize the view, and resizeEvent() calls this
    // again. The minimum can also shrink when the view gets wider.
    const int wanted = layout()->heightForWidth(width());
    if (wanted > 0 && wanted != minimumHeight())
        setMinimumHeight(wanted);
}

void TelegramStepTwoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(m_divider->geometry(), design().disabled);
}
