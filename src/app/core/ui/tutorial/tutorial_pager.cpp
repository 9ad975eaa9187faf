/*
 * Slides child pages sideways by animating one number, the position in pages. Each animation step
 * goes through setPosition(), which lays the pages out from that number and then tells listeners,
 * so they find the pages already in place. The pages are placed by hand, without a layout, so
 * adding a page or resizing the pager places them again.
 */
#include "app/core/ui/tutorial/tutorial_pager.h"

#include <QEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

TutorialPager::TutorialPager(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setPosition(value.toReal()); });
}

void TutorialPager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    placePages();
    page->show();
}

bool TutorialPager::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void TutorialPager::animateToPage(int page, int durationMs, QEasingCurve curve)
{
    if (m_pages.isEmpty())
        return;
    page = std::clamp(page, 0, int(m_pages.size()) - 1);
    // Starting from the current position lets a call made in mid-slide carry on from where the
    // pages are, instead of jumping.
    m_animation->stop();
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(page));
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

void TutorialPager::setPosition(qreal position)
{
    m_position = position;
    placePages();
    emit positionChanged(position);
}

void TutorialPager::resizeEvent(QResizeEvent *)
{
    placePages();
}

bool TutorialPager::event(QEvent *event)
{
    // The pages sit in no layout: a page that asks for another size (a new
    // width tier) reaches the dialog through the pager's own size hint.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void TutorialPager::placePages()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        QWidget *page = m_pages.at(i);
        // At position 1.25 and width 400, page 1 sits at x = -100, page 2 at 300, and page 0 is
        // hidden with offset -1.25.
        const qreal offset = i - m_position;
        page->setGeometry(int(std::lround(offset * width())), 0, width(), height());
        // Pages wholly out of sight are not painted.
        page->setVisible(std::abs(offset) < 1.0);
    }
}

QSize TutorialPager::sizeHint() const
{
    QSize size(0, 0);
    for (QWidget *page : m_pages)
        size = size.expandedTo(page->sizeHint());
    return size;
}
