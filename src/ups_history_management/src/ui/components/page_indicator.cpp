/*
 * Draws a two-tab header and reports clicks on it. A click only calls the callback with 0 or 1;
 * the bar moves when the owner answers with setActiveIndex(). The bar's place is a fraction
 * between the two indices, driven by the animation and read by paintEvent(), while both labels are
 * placed by hand from the tab width.
 */
#include "ups_history_management/src/ui/components/page_indicator.h"

#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

PageIndicator::PageIndicator(std::function<void(int)> onTap, QWidget *parent)
    : KitWidget(parent), m_onTap(std::move(onTap)), m_recording(new QLabel(QStringLiteral("Gravação de Dados"), this)),
      m_export(new QLabel(QStringLiteral("Exportação de Dados"), this)), m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("PageIndicator"));
    for (QLabel *label : {m_recording, m_export}) {
        label->setAlignment(Qt::AlignCenter);
        // Clicks on the text pass through to the indicator, whose mouseReleaseEvent() works out
        // the tab from the position.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setCursor(Qt::PointingHandCursor);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::InCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_bar = value.toReal();
        update();
    });
    rebuild();
}

int PageIndicator::tabWidth(WidthTier tier)
{
    return tier == WidthTier::wide ? 285 : tier == WidthTier::medium ? 250 : 225;
}

QSize PageIndicator::sizeHint() const
{
    return {2 * tabWidth(widthTierOf(this)), m_recording->sizeHint().height() + 16};
}

void PageIndicator::setActiveIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    m_slide->stop();
    // The slide starts from where the bar is now, so a change in the middle of a slide, say at
    // 0.4, turns back without a jump.
    m_slide->setStartValue(m_bar);
    m_slide->setEndValue(qreal(index));
    m_slide->start();
}

void PageIndicator::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = fromMedium() ? d.p1(d.text, 700) : d.p2(d.text, 700);
    for (QLabel *label : {m_recording, m_export}) {
        label->setFont(style.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, d.text);
        label->setPalette(pal);
    }
    // Measured in the font just set, not the previous width class's.
    const int w = tabWidth(tier());
    const int h = sizeHint().height();
    m_recording->setGeometry(0, 0, w, h - 6);
    m_export->setGeometry(w, 0, w, h - 6);
    setMinimumHeight(h);
    updateGeometry();
    update();
    KitWidget::rebuild();
}

void PageIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const AppDesign &d = design();
    const int w = tabWidth(tier());
    p.fillRect(QRect(0, height() - 1, width(), 1), d.divider);
    // At the wide tier a bar value of 0.5 puts the left edge at 142.5, halfway between the tabs at
    // 0 and 285.
    p.fillRect(QRectF(m_bar * w, height() - 5, w, 5), d.primary);
}

void PageIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int w = tabWidth(tier());
    const int x = int(event->position().x());
    // The widget may be wider than its two tabs. At the wide tier x = 284 is tab 0, 285 is tab 1,
    // and 570 or more is ignored.
    if (x < 0 || x >= 2 * w)
        return;
    const int index = x < w ? 0 : 1;
    if (m_onTap)
        m_onTap(index);
}
