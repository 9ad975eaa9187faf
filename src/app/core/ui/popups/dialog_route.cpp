/*
 * Shows one modal dialog as a child widget covering the whole root, with a painted barrier and a
 * frame that holds the content. An animation moves the progress from 0 to 1, and each step calls
 * place(), which recomputes the resting rectangle and applies the transition's offset and opacity.
 * Placement also runs when the root is resized, the content requests a layout or the route is
 * shown. Closing works once: it hides the route, emits the result and schedules deletion.
 */
#include "app/core/ui/popups/dialog_route.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Space kept free around a dialog, as the toolkit's dialogs do.
const QMargins kInsets(40, 24, 40, 24);
} // namespace

DialogRoute::DialogRoute(QWidget *root, QWidget *content, DialogOptions options)
    : QWidget(root), m_content(content), m_frame(new QWidget(this)), m_options(std::move(options)),
      m_enter(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dialogRoute"));
    setAccessibleName(m_options.barrierLabel);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(root->rect());
    // No layout manages the route, so it follows the root's size through this filter.
    root->installEventFilter(this);

    auto *layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here the content belongs to the frame and is destroyed with the route.
    content->setParent(m_frame);
    layout->addWidget(content);
    content->installEventFilter(this);

    m_opacity = new QGraphicsOpacityEffect(m_frame);
    m_opacity->setOpacity(0);
    m_frame->setGraphicsEffect(m_opacity);

    m_enter->setStartValue(0.0);
    m_enter->setEndValue(1.0);
    // Zero or less becomes 1 ms, so the dialog still ends its entrance through the finished
    // handler.
    m_enter->setDuration(qMax(1, m_options.transitionMs));
    connect(m_enter, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toReal();
        place();
    });
    connect(m_enter, &QVariantAnimation::finished, this, [this] {
        m_t = 1;
        place();
        // The effect is only needed while entering.
        m_frame->setGraphicsEffect(nullptr);
        // Removing the effect from the frame deletes it, so the pointer is cleared for the test in
        // place().
        m_opacity = nullptr;
    });
    place();
    show();
    raise();
    m_enter->start();
    setFocus(Qt::OtherFocusReason);
    content->setFocus(Qt::OtherFocusReason);
}

DialogRoute *DialogRoute::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<const DialogRoute *>(w))
            return const_cast<DialogRoute *>(route);
    }
    return nullptr;
}

QRect DialogRoute::contentRect() const
{
    // In an 800x600 root, 720x552 is available; content hinting 400x700 with no height-for-width
    // gets 400x552 at (200, 24).
    const QRect avail = rect().marginsRemoved(kInsets);
    QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    int w = qMin(hint.width(), avail.width());
    // The width is settled first because a wrapping content's height depends on it.
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
    if (h < 0)
        h = hint.height();
    h = qMin(h, avail.height());
    // A root smaller than the insets gives a negative available size, which is clamped to an empty
    // one.
    w = qMax(w, 0);
    h = qMax(h, 0);
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void DialogRoute::place()
{
    QRect r = contentRect();
    // The default is a linear fade; a transition that leaves the opacity untouched keeps it.
    qreal opacity = m_t;
    QPointF offset;
    if (m_options.transition)
        offset = m_options.transition(m_t, r.size(), &opacity);
    m_frame->setGeometry(r.translated(offset.toPoint()));
    if (m_opacity)
        m_opacity->setOpacity(qBound(0.0, opacity, 1.0));
    update();
}

void DialogRoute::close(const QVariant &result)
{
    if (m_closed)
        return;
    // Set before the signal, so a handler that calls close() again returns at once and the host no
    // longer counts this route as open.
    m_closed = true;
    m_enter->stop();
    hide();
    emit finished(result);
    // Deferred because close() can run inside this widget's own mouse or key handler.
    deleteLater();
}

void DialogRoute::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor barrier = m_options.barrierColor;
    // The barrier fades in with the progress: an alpha of 138 is drawn at about 69 halfway
    // through.
    barrier.setAlphaF(barrier.alphaF() * qBound(0.0, m_t, 1.0));
    p.fillRect(rect(), barrier);
}

void DialogRoute::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when nothing closes, so the press does not travel on to the parent.
    event->accept();
    if (m_options.barrierDismissible && !m_frame->geometry().contains(event->position().toPoint()))
        close();
}

void DialogRoute::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_options.barrierDismissible)
            close();
        // Escape stops here even when the dialog may not be dismissed.
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DialogRoute::event(QEvent *event)
{
    // Raised while the window was hidden, the content is polished and laid
    // out only now: its size is known only now.
    if (event->type() == QEvent::Show)
        place();
    return QWidget::event(event);
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    } else if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        place();
    }
    // The filter only observes; the watched widgets still receive their events.
    return QWidget::eventFilter(watched, event);
}
