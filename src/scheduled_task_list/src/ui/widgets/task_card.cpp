/*
 * Draws a rounded, bordered panel around a vertical layout, with its padding and maximum width
 * taken from the width tier again on each rebuild().
 */
#include "scheduled_task_list/src/ui/widgets/task_card.h"

#include <QPainter>
#include <QVBoxLayout>

TaskCard::TaskCard(QWidget *parent) : KitWidget(parent), m_body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("TaskCard"));
    m_body->setSpacing(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rebuild();
}

int TaskCard::maximumWidthFor(WidthTier tier)
{
    switch (tier) {
    case WidthTier::narrow: return 676;
    case WidthTier::medium: return 792;
    case WidthTier::wide: break;
    }
    return 1240;
}

QSize TaskCard::sizeHint() const
{
    return QSize(maximumWidthFor(tier()), m_body->sizeHint().height());
}

void TaskCard::rebuild()
{
    const int pad = tier() == WidthTier::wide ? 32 : 16;
    m_body->setContentsMargins(pad, pad, pad, pad);
    setMaximumWidth(maximumWidthFor(tier()));
    update();
    KitWidget::rebuild();
}

void TaskCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(design().border, 1));
    painter.setBrush(design().surface);
    // The half-pixel inset keeps the 1-pixel border inside the widget: at a width of 100 the line
    // is centred on 0.5 and 99.5, covering 0 to 1 and 99 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
