/*
 * Draws a centred row of dots, one per picture, and turns a left click into an index for the
 * callback. Painting, sizing and hit testing share one measure, the slot: a dot's diameter plus a
 * gap on each side. A tap changes nothing here; the highlight moves only when setCurrentIndex() is
 * called.
 */
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kGap = 8; // on each side of each dot
}

TutorialDotIndicator::TutorialDotIndicator(int count, int currentIndex, std::function<void(int)> onDotTap,
                                           QWidget *parent)
    : KitWidget(parent), m_count(count), m_currentIndex(currentIndex), m_onDotTap(std::move(onDotTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TutorialDotIndicator::diameter() const
{
    return fromMedium() ? 12 : 8;
}

void TutorialDotIndicator::setCurrentIndex(int index)
{
    m_currentIndex = index;
    update();
}

QSize TutorialDotIndicator::sizeHint() const
{
    return {m_count * (diameter() + 2 * kGap), diameter()};
}

QPoint TutorialDotIndicator::dotCenter(int index) const
{
    const int slot = diameter() + 2 * kGap;
    const int left = (width() - m_count * slot) / 2;
    return {left + index * slot + slot / 2, height() / 2};
}

void TutorialDotIndicator::rebuild()
{
    KitWidget::rebuild();
    // The diameter depends on the width tier, so the fixed size is set again at every build: three
    // dots take 72 by 8 when narrow, 84 by 12 otherwise.
    setFixedSize(sizeHint());
}

void TutorialDotIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(0.6);
    const int d = diameter();
    for (int i = 0; i < m_count; ++i) {
        p.setBrush(i == m_currentIndex ? design().inverseSurface : design().divider);
        const QPoint c = dotCenter(i);
        p.drawEllipse(QRectF(c.x() - d / 2.0, c.y() - d / 2.0, d, d));
    }
}

void TutorialDotIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_count == 0)
        return;
    // The gaps count as part of the dot: with 8-pixel dots a slot is 24 wide, so x = 50 gives
    // index 2.
    const int slot = diameter() + 2 * kGap;
    const int left = (width() - m_count * slot) / 2;
    const int index = (event->position().toPoint().x() - left) / slot;
    if (index >= 0 && index < m_count && m_onDotTap)
        m_onDotTap(index);
}
