/*
 * Shows the two-page tutorial with an animation, a scrolling text and the buttons to move between
 * the pages. The controller holds the page and the number of presses; the buttons only call it,
 * and its changed signal leads back to apply(), which redraws the content from those two values.
 * Sizes, fonts and colours are set in rebuild() from the width tier, and the rounded surface is
 * painted by the widget itself. Closing goes through the dialog route the widget sits in.
 */
#include "oberix/src/ui/widgets/tutorial_oberix_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/icon_button.h"
#include "oberix/src/interactor/oberix_controller.h"
#include "oberix/src/ui/widgets/oberix_assets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Used for the margins and again in rebuild() for the picture's width, which has to fit between
// them.
constexpr int kPad = 24;
}

// Any page other than 0 gives the second picture. The paths point into the resources that
// OberixAssets::init() registers.
QString TutorialOberixWidget::pictureOf(int page)
{
    return page == 0 ? QStringLiteral(":/assets/images/oberix_one.gif") : QStringLiteral(":/assets/images/oberix_two.gif");
}

TutorialOberixWidget::TutorialOberixWidget(OberixController *controller, QWidget *parent)
    : KitWidget(parent), m_controller(controller)
{
    // Must come before the apply() below, which opens the first animation from these resources.
    OberixAssets::init();
    setObjectName(QStringLiteral("TutorialOberixWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPad, kPad, kPad, kPad);
    column->setSpacing(16);

    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("tutorialTitle"));
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    m_close = new IconButton(this);
    m_close->setObjectName(QStringLiteral("tutorialClose"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setOnPressed([this] { close(); });
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("tutorialPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // Frames are stretched to the fixed size rebuild() gives the label, whatever size the
    // animation has.
    m_picture->setScaledContents(true);
    column->addWidget(m_picture);

    m_textBox = new QWidget(this);
    m_textBox->setObjectName(QStringLiteral("tutorialTextBox"));
    auto *boxLayout = new QVBoxLayout(m_textBox);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    // The box has a fixed height per tier, so a longer text scrolls up and down; it wraps and
    // never needs to scroll sideways.
    m_textScroll = new QScrollArea(m_textBox);
    m_textScroll->setFrameShape(QFrame::NoFrame);
    m_textScroll->setWidgetResizable(true);
    m_textScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_textScroll->viewport()->setAutoFillBackground(false);
    m_text = new QLabel;
    // Filled with the dialog's surface (see rebuild): the scroll area's
    // own background would show the window's palette.
    m_text->setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("tutorialText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    m_textScroll->setWidget(m_text);
    boxLayout->addWidget(m_textScroll);
    column->addWidget(m_textBox);

    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // The controller is not owned here and may go first; the guarded pointer then turns null and
    // the buttons do nothing.
    QPointer<OberixController> guard = m_controller;
    m_back = new ButtonCore({.label = QStringLiteral("Voltar"),
                             .onPressed =
                                 [guard] {
                                     if (guard)
                                         guard->back();
                                 },
                             .type = ButtonType::outline},
                            m_buttons);
    m_back->setObjectName(QStringLiteral("tutorialBack"));
    m_forward = new ButtonCore({.label = QStringLiteral("Próximo"),
                                .onPressed =
                                    [this, guard] {
                                        if (!guard)
                                            return;
                                        // The count is read after forward() has run, so it can
                                        // include this press. At 1 the dialog stays open; at 2 it
                                        // closes.
                                        guard->forward();
                                        if (guard->presses() > 1)
                                            close();
                                    }},
                               m_buttons);
    m_forward->setObjectName(QStringLiteral("tutorialForward"));
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    column->addWidget(m_buttons);

    if (m_controller) {
        // Queued: a button's own press leads here, and its props change.
        connect(
            m_controller, &OberixController::changed, this,
            [this] {
                // m_shownPage is still the page last drawn, because apply() updates it later; this
                // is how a move from page 0 to page 1 is told from other changes. The controller
                // is checked again since the queued call runs later than the signal.
                const bool forwardToSecond = m_shownPage == 0 && m_controller && m_controller->page() == 1;
                apply(forwardToSecond);
            },
            Qt::QueuedConnection);
    }
    // The first drawing does not slide, even when the tutorial opens on page 1.
    apply(false);
    rebuild();
}

TutorialOberixWidget::~TutorialOberixWidget() = default;

// Does nothing outside a dialog route or when the route is closed already, so the close button and
// the last press can both call it.
void TutorialOberixWidget::close()
{
    if (DialogRoute *route = DialogRoute::of(this); route && !route->isClosed())
        route->close();
}

// Draws the controller's page, or page 0 with no presses if there is no controller. `slideBack`
// asks for the back button to slide in, which happens on page 1 only.
void TutorialOberixWidget::apply(bool slideBack)
{
    const int page = m_controller ? m_controller->page() : 0;
    const int presses = m_controller ? m_controller->presses() : 0;
    m_title->setText(page == 0 ? QStringLiteral("Tutorial de preenchimento da etapa 1")
                               : QStringLiteral("Tutorial de preenchimento da etapa 2"));
    m_text->setText(OberixController::texts().at(page));
    // New props replace the old ones as a whole, so the press handler is carried over; without it
    // the button would lose its action.
    m_forward->setProps({.label = presses < 1 ? QStringLiteral("Próximo") : QStringLiteral("Finalizar"),
                         .onPressed = m_forward->props().onPressed});
    m_back->setVisible(page == 1);
    // The animation is replaced only when the page differs, so a change in the number of presses
    // alone does not start it again from the first frame.
    if (page != m_moviePage) {
        m_moviePage = page;
        if (m_movie)
            m_movie->deleteLater();
        m_movie = new QMovie(pictureOf(page), QByteArray(), this);
        // Keeps the decoded frames in memory, so that later loops need not decode them again.
        m_movie->setCacheMode(QMovie::CacheAll);
        m_picture->setMovie(m_movie);
        m_movie->start();
    }
    m_shownPage = page;
    if (slideBack && page == 1) {
        // "Voltar" comes in from the right.
        m_buttons->layout()->activate();
        const QPoint rest = m_back->pos();
        if (!m_slide)
            m_slide = new QPropertyAnimation(m_back, "pos", this);
        m_slide->stop();
        m_slide->setDuration(300);
        // Starts just past the right edge of the button row, at the same height, and moves left to
        // the resting place within 300 ms.
        m_slide->setStartValue(QPoint(m_buttons->width(), rest.y()));
        m_slide->setEndValue(rest);
        m_slide->start();
    }
}

// The wrapped labels make the height depend on the width, so the height is asked for at the
// dialog's width. A layout without such a height reports a value below 0, and its plain size hint
// is used.
QSize TutorialOberixWidget::sizeHint() const
{
    const int width = dialogWidth(tier());
    return QSize(width, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width)
                                                           : layout()->sizeHint().height());
}

// Sets everything that depends on the design or the width tier; the texts and the picture's
// content belong to apply().
void TutorialOberixWidget::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const auto style = [&](QLabel *label, const TextStyle &s) {
        label->setFont(s.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, s.color);
        label->setPalette(pal);
    };
    style(m_title, t == WidthTier::wide ? d.h4({}, 900) : d.p1({}, 900));
    style(m_text, t == WidthTier::wide ? d.p1() : d.p2());
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Window, d.surface);
    m_text->setPalette(textPalette);
    m_close->setIconSize(byTier(t, 20, 25, 25));
    m_close->setTint(d.primary);
    // The dialog's width less the margin on both sides, 2 * 24 = 48.
    const int width = dialogWidth(t) - 2 * kPad;
    const int height = pictureHeight(t);
    m_picture->setFixedSize(width, height);
    // The 16 extra are the box layout's margins, 8 above and 8 below, so the text itself gets the
    // full height of the tier.
    m_textBox->setFixedHeight(textHeight(t) + 16);
    setFixedWidth(dialogWidth(t));
    // sizeHint() depends on the tier, so the surrounding layout is told to ask for it again.
    updateGeometry();
    KitWidget::rebuild();
}

void TutorialOberixWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The corners outside the rounded shape are left unpainted.
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(shape, design().surface);
    // The text's box.
    p.setPen(QPen(design().divider, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(m_textBox->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
