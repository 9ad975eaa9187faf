#include "app/core/ui/tutorial/tutorial_content_core.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_panel.h"
#include "app/core/ui/tutorial/tutorial_images_carrousel.h"
#include "app/core/ui/tutorial/tutorial_pager.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/tutorial/tutorial_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kShadow = PopupPanel::shadowRoom;
constexpr int kSide = 32;

// Holds the title and the body. It asks for its whole content; a window too
// low for it gets a scroll bar, and the title and body move together while
// the buttons stay in sight under them.
class TitleAndBodyScroll : public QScrollArea
{
public:
    explicit TitleAndBodyScroll(QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("tutorialScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        viewport()->setAutoFillBackground(false);
        // The card's surface shows through.
        setStyleSheet(QStringLiteral("QScrollArea#tutorialScroll, QWidget#tutorialScrolled { background: transparent; }"));
    }
    QSize sizeHint() const override
    {
        QWidget *content = widget();
        if (!content)
            return {};
        QSize size = content->sizeHint();
        if (content->hasHeightForWidth())
            size.setHeight(content->heightForWidth(size.width()));
        return size;
    }
    // As low as the window needs; never narrower than the body.
    QSize minimumSizeHint() const override { return {widget() ? widget()->minimumSizeHint().width() : 0, 0}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A content that asks for another size (a new width tier) reaches the
        // card through this area's own size hint.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// The text under the pictures, in a box of a fixed height: its visible band
// holds whole lines (the rest of the height is margin under them) and it
// scrolls a line at a time, so no line is ever shown cut in half.
class TutorialTextBox : public QScrollArea
{
public:
    explicit TutorialTextBox(QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("tutorialTextBox"));
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { snap(value); });
        connect(verticalScrollBar(), &QScrollBar::sliderReleased, this,
                [this] { snap(verticalScrollBar()->value()); });
    }
    // `height` is the whole box; `margin` the inner margin on every side.
    void fit(int height, int margin, int line)
    {
        m_line = qMax(1, line);
        setFixedHeight(height);
        const int frame = 2 * frameWidth();
        const int band = qMax(m_line, (height - frame - 2 * margin) / m_line * m_line);
        setViewportMargins(0, margin, 0, qMax(0, height - frame - margin - band));
        verticalScrollBar()->setSingleStep(m_line);
        verticalScrollBar()->setPageStep(band);
    }
    int line() const { return m_line; }

private:
    void snap(int value)
    {
        QScrollBar *bar = verticalScrollBar();
        if (bar->isSliderDown())
            return;
        const int snapped = qMin(bar->maximum(), (value + m_line / 2) / m_line * m_line);
        if (snapped != value)
            bar->setValue(snapped);
    }

    int m_line = 1;
};

void applyStyle(QLabel *label, const TextStyle &style)
{
    label->setFont(style.font(label->font()));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
}

} // namespace

TutorialContentCore::TutorialContentCore(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    auto *column = new QVBoxLayout(this);
    // The scroll spans the card's width, so its bar (only in a very low
    // window) runs in the right margin, not over the body.
    column->setContentsMargins(kShadow, kShadow + kSide, kShadow, kShadow + kSide);
    column->setSpacing(0);

    m_scroll = new TitleAndBodyScroll(this);
    auto *scrolled = new QWidget;
    scrolled->setObjectName(QStringLiteral("tutorialScrolled"));
    scrolled->setAutoFillBackground(false);
    auto *scrolledColumn = new QVBoxLayout(scrolled);
    scrolledColumn->setContentsMargins(kSide, 0, kSide, 0);
    scrolledColumn->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(m_props.content.title, scrolled);
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    m_close = new IconButton(scrolled);
    m_close->setObjectName(QStringLiteral("tutorialClose"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setOnPressed([this] {
        if (m_props.onClose)
            m_props.onClose();
    });
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    scrolledColumn->addLayout(titleRow);
    scrolledColumn->addSpacing(16);

    m_body = new QWidget(scrolled);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(16);
    m_carrousel = new TutorialImagesCarrousel(m_props.content.images, 0, [this](int image) { animateToPage(image); },
                                              m_body);
    bodyColumn->addWidget(m_carrousel);
    connect(m_carrousel->controller(), &TutorialPager::positionChanged, this,
            &TutorialContentCore::handlePageChanged);
    m_textBox = new TutorialTextBox(m_body);
    m_text = new QLabel(m_props.content.getText(0));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The box's margins above and below are its own (whole lines between).
    m_text->setContentsMargins(4, 0, 4, 0);
    m_textBox->setWidget(m_text);
    bodyColumn->addWidget(m_textBox);
    scrolledColumn->addWidget(m_body, 0, Qt::AlignHCenter);
    m_scroll->setWidget(scrolled);
    column->addWidget(m_scroll, 1);
    column->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(kSide, 0, kSide, 0);
    buttons->setSpacing(0);
    if (m_props.showSkip) {
        m_skip = new ButtonCore({.label = QStringLiteral("Pular tutorial"),
                                 .onPressed =
                                     [this] {
                                         if (m_props.onClose)
                                             m_props.onClose();
                                     },
                                 .type = ButtonType::outline},
                                this);
        buttons->addWidget(m_skip);
    }
    buttons->addStretch(1);
    m_previous = new ButtonCore({.label = QStringLiteral("Anterior"),
                                 .onPressed =
                                     [this] {
                                         if (m_props.onNavigate)
                                             m_props.onNavigate(-1);
                                     }},
                                this);
    buttons->addWidget(m_previous);
    buttons->addSpacing(16);
    m_main = new ButtonCore({.label = QString(), .onPressed = [this] {
                                 if (m_props.content.isListTutorial)
                                     showListFilteringTutorial();
                                 else if (m_props.onNavigate)
                                     m_props.onNavigate(1);
                             }},
                            this);
    buttons->addWidget(m_main);
    column->addLayout(buttons);
    refreshButtons();
    rebuild();
}

void TutorialContentCore::setNavigation(bool hasPrevious, bool isLast)
{
    if (m_props.hasPrevious == hasPrevious && m_props.isLast == isLast)
        return;
    m_props.hasPrevious = hasPrevious;
    m_props.isLast = isLast;
    refreshButtons();
}

void TutorialContentCore::refreshButtons()
{
    m_previous->setVisible(m_props.hasPrevious);
    ButtonCore::Props main = m_main->props();
    main.label = m_props.content.isListTutorial ? QStringLiteral("Como usar Listas")
                 : m_props.isLast               ? QStringLiteral("Fechar")
                                                : QStringLiteral("Próximo");
    m_main->setProps(main);
}

void TutorialContentCore::handlePageChanged(qreal position)
{
    const int image = int(std::lround(position));
    if (image == m_currentImage)
        return;
    m_currentImage = image;
    m_text->setText(m_props.content.getText(image));
    m_carrousel->setCurrentIndex(image);
}

void TutorialContentCore::animateToPage(int image)
{
    m_carrousel->controller()->animateToPage(image, 300, QEasingCurve::InQuad);
}

void TutorialContentCore::showListFilteringTutorial()
{
    // The host outlives this page, which goes with the dialog it closes.
    QPointer<QWidget> root = DialogHost::of(this)->root();
    if (m_props.onClose)
        m_props.onClose();
    if (!root)
        return;
    TutorialPopupCore::open(root, TutorialData::listsFilterTutorial(), true);
}

QSize TutorialContentCore::sizeHint() const
{
    return KitWidget::sizeHint();
}

void TutorialContentCore::rebuild()
{
    KitWidget::rebuild();
    const WidthTier t = tier();
    const AppDesign &d = design();
    applyStyle(m_title, (t == WidthTier::wide ? d.h4({}, 900) : d.p1({}, 900)));
    applyStyle(m_text, t == WidthTier::wide ? d.p1() : d.p2());
    m_close->setTint(d.primary);
    m_close->setIconSize(t == WidthTier::narrow ? 20 : 25);
    const int bodyWidth = t == WidthTier::wide ? 672 : t == WidthTier::medium ? 534 : 416;
    m_body->setFixedWidth(bodyWidth);
    // The style sheet of the box reaches its text too: the text's colour is
    // given there, or the sheet's default would draw it.
    const QColor textColor = (t == WidthTier::wide ? d.p1() : d.p2()).color;
    m_textBox->setStyleSheet(QStringLiteral("QScrollArea#tutorialTextBox { background: %1; border: 2px solid %2; "
                                            "border-radius: 2px; } QScrollArea#tutorialTextBox QLabel { color: %3; "
                                            "background: transparent; }")
                                 .arg(d.surface.name(QColor::HexArgb), d.border.name(QColor::HexArgb),
                                      textColor.name(QColor::HexArgb)));
    m_text->setAutoFillBackground(false);
    m_textBox->viewport()->setAutoFillBackground(false);
    static_cast<TutorialTextBox *>(m_textBox)->fit(t == WidthTier::wide ? 80 : t == WidthTier::medium ? 72 : 64, 4,
                                                   QFontMetrics(m_text->font()).lineSpacing());
}

void TutorialContentCore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PopupPanel::paint(p, rect(), design().surface);
}
