/*
 * Steps through the tutorial's pages in a dialog. The buttons and dots change three shared values,
 * the page, the picture within it and the step count, and then call refresh(), which copies that
 * state into the picture, dots, text and buttons. rebuild() handles only what depends on the
 * design and width class. placeBack() alone positions the back button, from an offset that the
 * slide animation drives, and it runs again after anything that may change the button's size.
 */
#include "telegram/src/ui/widgets/tutorial_telegram_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/widgets/icon_button.h"
#include "telegram/src/ui/widgets/telegram_picture_view.h"
#include "telegram/src/ui/widgets/telegram_text_box.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The result has to equal a name that TelegramPictures knows, since its sketches are looked up by
// the full path.
QString image(const char *name) { return QStringLiteral("assets/images/") + QLatin1String(name); }

} // namespace

const QList<TutorialTelegramWidget::Page> &TutorialTelegramWidget::pages()
{
    // The order is the order of the steps, and the list's length decides when the tutorial ends.
    // Each page needs at least one picture, because the constructor and refresh() show the first
    // one.
    static const QList<Page> list{
        {{image("telegram_one.png")},
         QStringLiteral("Ao clicar no link ou ler o QR Code para criar seu bot, você será direcionado para o chat do "
                        "Telegram BotFather. Se for procurar pelo bot através da barra de pesquisa do Telegram "
                        "certifique-se de entrar em contato com o BotFather verificado.")},
        {{image("telegram_two.png")},
         QStringLiteral("Para iniciar a criação do seu bot é necessário clicar no botão “START” assim que você entrar "
                        "em contato com o BotFather pela primeira vez.")},
        {{image("telegram_three.png")},
         QStringLiteral("Iniciada a criação do bot você precisa digitar “/newbot” e enviar para prosseguir.")},
        {{image("telegram_four.png")},
         QStringLiteral("Após o envio do comando é necessário definir o nome do perfil do Telegram do seu bot, esse "
                        "será o nome do perfil remetente dos alertas enviados por Telegram.")},
        {{image("telegram_five.png")},
         QStringLiteral("Em seguida é necessário definir um “username” para seu bot, esse username tem que terminar "
                        "com “bot” em sua nomenclatura. Por exemplo: JoãoBot ou joão_bot. ")},
        {{image("telegram_six.png"), image("telegram_seven.png")},
         QStringLiteral("Criado o bot você irá receber uma mensagem onde esta destacado em vermelho seu token, guarde "
                        "ele em segurança pois ele pode ser usado para controlar seu bot. Para finalizar inicie uma "
                        "conversa com seu bot clicando no primeiro link da mensagem.")},
        {{image("telegram_eight.png"), image("telegram_nine.png")},
         QStringLiteral("Para finalizar a criação do bot e partirmos para sua conexão com o nosso software, é "
                        "necessário clicar no botão “START” e em seguida enviar uma mensagem para ele.")},
    };
    return list;
}

TutorialTelegramWidget::TutorialTelegramWidget(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("TutorialTelegramWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(kTitle, this);
    m_title->setObjectName(QStringLiteral("tutorialTitle"));
    m_close = new IconButton(this);
    m_close->setObjectName(QStringLiteral("tutorialClose"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setOnPressed([this] { closeDialog(); });
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    outer->addLayout(titleRow);
    outer->addSpacing(16);

    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_picture = new TelegramPictureView(pages().first().pictures.first(), m_column);
    m_picture->setHeights(216, 288, 360);
    column->addWidget(m_picture);
    m_dotsGap = new QWidget(m_column);
    m_dotsGap->setFixedHeight(16);
    column->addWidget(m_dotsGap);
    // Built for two pictures, the largest number a page has; refresh() hides it on pages with one.
    m_dots = new TutorialDotIndicator(2, 0, [this](int index) { onCheckedItemIndex(index); }, m_column);
    m_dots->setObjectName(QStringLiteral("tutorialDots"));
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    m_textGap = new QWidget(m_column);
    column->addWidget(m_textGap);
    m_text = new TelegramTextBox(pages().first().text, m_column);
    column->addWidget(m_text);
    outer->addWidget(m_column, 0, Qt::AlignHCenter);
    outer->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // "Voltar" slides inside a holder that clips it.
    m_backHolder = new QWidget(this);
    m_back = new ButtonCore({.label = QStringLiteral("Voltar"),
                             .onPressed = [this] { onDecrementIndex(); },
                             .type = ButtonType::outline},
                            m_backHolder);
    m_back->setObjectName(QStringLiteral("tutorialBack"));
    m_next = new ButtonCore({.label = QStringLiteral("Próximo"), .onPressed = [this] { onIncrementIndex(); }}, this);
    m_next->setObjectName(QStringLiteral("tutorialNext"));
    buttons->addWidget(m_backHolder);
    buttons->addWidget(m_next);
    outer->addLayout(buttons);

    m_backAnimation = new QVariantAnimation(this);
    m_backAnimation->setDuration(300);
    // In widths of the button: it starts 1.2 widths to the right, outside the holder, and ends
    // almost flush with the left edge. InOutBack also swings a little past both values on the way.
    m_backAnimation->setStartValue(1.2);
    m_backAnimation->setEndValue(-0.01);
    m_backAnimation->setEasingCurve(QEasingCurve::InOutBack);
    connect(m_backAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_backOffset = value.toReal();
        placeBack();
    });
    // Both calls reach into the child widgets, so they come after all of them have been created.
    refresh();
    rebuild();
}

// Stops the slide first, so its callback cannot move the button while the widget is being torn
// down.
TutorialTelegramWidget::~TutorialTelegramWidget() { m_backAnimation->stop(); }

// Makes a new widget for each call, which is why the tutorial starts at the first page again. With
// the barrier not dismissible, the close icon and the last step are the ways out offered here.
DialogRoute *TutorialTelegramWidget::open(const QWidget *context)
{
    DialogOptions options;
    options.barrierDismissible = false;
    return showDialog(context, new TutorialTelegramWidget, options);
}

QString TutorialTelegramWidget::shownPicture() const
{
    // The page index must be valid for at(); a picture index out of range gives an empty name
    // instead.
    return pages().at(m_pageIndex).pictures.value(m_pictureIndex);
}

bool TutorialTelegramWidget::backAnimationRunning() const
{
    return m_backAnimation->state() == QAbstractAnimation::Running;
}

// Moves one step on, starting at the page's first picture. The page stops at the last index while
// the step count goes one further, and that extra step closes the dialog.
void TutorialTelegramWidget::onIncrementIndex()
{
    m_pictureIndex = 0;
    if (m_pageIndex < pages().size() - 1)
        ++m_pageIndex;
    ++m_stepCount;
    refresh();
    // With 7 pages the steps run from 0 to 6; pressing the button at step 6 makes it 7, which is
    // above 6, and closes.
    if (m_stepCount > int(pages().size()) - 1) {
        closeDialog();
        return;
    }
    // True only on arrival from the first page, as later presses lead to page index 2 or more.
    // Going back from the third page does not replay the slide. refresh() has already made the
    // holder visible.
    if (m_pageIndex == 1)
        onBackButton();
}

// The back button is hidden on the first page, so when used through the buttons the step count
// goes down together with the page.
void TutorialTelegramWidget::onDecrementIndex()
{
    m_pictureIndex = 0;
    if (m_pageIndex > 0)
        --m_pageIndex;
    --m_stepCount;
    refresh();
}

// Ignores an index the current page has no picture for: with two pictures, 0 and 1 are taken and 2
// is not.
void TutorialTelegramWidget::onCheckedItemIndex(int index)
{
    if (index < 0 || index >= pages().at(m_pageIndex).pictures.size())
        return;
    m_pictureIndex = index;
    refresh();
}

void TutorialTelegramWidget::onBackButton()
{
    // start() does nothing on an animation that is already running, so a repeat has to stop it
    // first.
    m_backAnimation->stop();
    ++m_backRuns;
    // Moved out before the animation starts, so the button does not show at its resting place
    // first.
    m_backOffset = 1.2;
    placeBack();
    m_backAnimation->start();
}

void TutorialTelegramWidget::closeDialog()
{
    // Outside a dialog there is no route, and the call does nothing.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close();
}

// Brings the child widgets in line with the page, picture and step count; call it after changing
// any of them.
void TutorialTelegramWidget::refresh()
{
    const Page &page = pages().at(m_pageIndex);
    m_picture->setName(page.pictures.value(m_pictureIndex));
    const bool dots = page.pictures.size() > 1;
    m_dots->setVisible(dots);
    m_dotsGap->setVisible(dots);
    m_dots->setCurrentIndex(m_pictureIndex);
    m_text->setText(page.text);
    // A long text may have been scrolled down, and the next one should be read from its top.
    m_text->scrollArea()->verticalScrollBar()->setValue(0);
    m_backHolder->setVisible(m_pageIndex > 0);
    // Changes a copy of the current properties, so the press handler set in the constructor is
    // kept.
    ButtonCore::Props next = m_next->props();
    next.label = m_stepCount < int(pages().size()) - 1 ? QStringLiteral("Próximo") : QStringLiteral("Finalizar");
    m_next->setProps(std::move(next));
    placeBack();
}

// Fixes the holder to the button's preferred size and shifts the button inside it; the holder
// clips what sticks out. At a width of 120, an offset of 1.2 puts it at 144, out of sight, and
// -0.01 puts it at -1.
void TutorialTelegramWidget::placeBack()
{
    const QSize hint = m_back->sizeHint();
    m_backHolder->setFixedSize(hint);
    m_back->resize(hint);
    m_back->move(qRound(m_backOffset * hint.width()), 0);
}

void TutorialTelegramWidget::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    placeBack();
}

void TutorialTelegramWidget::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const TextStyle style = t == WidthTier::wide ? d.h4({}, 900) : d.p1({}, 900);
    m_title->setFont(style.font(font()));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_title->setPalette(pal);
    m_close->setTint(d.primary);
    const int columnWidth = t == WidthTier::narrow ? 416 : t == WidthTier::medium ? 534 : 672;
    // A fixed width keeps the dialog the same size from page to page, whatever the length of the
    // text.
    m_column->setFixedWidth(columnWidth);
    m_textGap->setFixedHeight(t == WidthTier::wide ? 32 : 16);
    const int margin = t == WidthTier::wide ? 32 : 24;
    layout()->setContentsMargins(margin, margin, margin, margin);
    // The design or width class may have changed the button's preferred size.
    placeBack();
    update();
    KitWidget::rebuild();
}

QSize TutorialTelegramWidget::sizeHint() const
{
    const QSize hint = KitWidget::sizeHint();
    return {hint.width(), hint.height()};
}

void TutorialTelegramWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, design().surface);
}
