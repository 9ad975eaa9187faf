/*
 * Shows the side panel's title and, below it, placeholders, graded rows or nothing, depending on
 * the state. What is on display is remembered in m_shown, so that widgets are made again only when
 * the kind of content changes; m_items and m_shown must therefore change together.
 */
#include "block_monitoring/src/ui/components/status_list_component.h"

#include "block_monitoring/src/ui/widgets/status_loading_widget.h"
#include "block_monitoring/src/ui/widgets/status_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace BlockMonitoring;

namespace {
// Equals the number of rows toStatusList() returns, so the row count stays the same when the
// placeholders give way to values.
constexpr int kRowCount = 6;
constexpr qreal kRadius = 16;
} // namespace

StatusListComponent::StatusListComponent(QWidget *parent)
    : KitWidget(parent), m_layout(new QVBoxLayout(this)), m_rowsLayout(new QVBoxLayout),
      m_title(new QLabel(QStringLiteral("Status do UPS"), this))
{
    setObjectName(QStringLiteral("StatusListComponent"));
    // The width is the one rebuild() fixes by tier; the height may not grow beyond the size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_title->setObjectName(QStringLiteral("title"));
    m_layout->setSpacing(0);
    m_layout->addWidget(m_title);
    m_layout->addSpacing(16);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_rowsLayout);
    rebuild();
}

QList<StatusWidget *> StatusListComponent::rows() const
{
    // Placeholders fail the cast, so the list is empty while loading.
    QList<StatusWidget *> list;
    for (QWidget *item : m_items) {
        if (auto *row = qobject_cast<StatusWidget *>(item))
            list << row;
    }
    return list;
}

void StatusListComponent::setState(const std::shared_ptr<const BlockMonitoringState> &state)
{
    if (const auto *connected = dynamic_cast<const ConnectedState *>(state.get())) {
        const auto list = connected->model.toStatusList();
        // The cast below relies on this: m_shown is rows only when every item was made as a
        // StatusWidget.
        if (m_shown == Shown::rows) {
            for (int i = 0; i < m_items.size() && i < int(list.size()); ++i)
                static_cast<StatusWidget *>(m_items.at(i))->setModel(list.at(i));
            return;
        }
        clear();
        for (const auto &row : list) {
            auto *widget = new StatusWidget(row, this);
            m_rowsLayout->addWidget(widget);
            // A child made after its parent became visible starts hidden, so it is shown
            // explicitly.
            widget->show();
            m_items.append(widget);
        }
        m_shown = Shown::rows;
        return;
    }
    if (dynamic_cast<const LoadingState *>(state.get())) {
        // Repeated loading states keep the placeholders that are already there.
        if (m_shown == Shown::placeholders)
            return;
        clear();
        for (int i = 0; i < kRowCount; ++i) {
            auto *widget = new StatusLoadingWidget(this);
            m_rowsLayout->addWidget(widget);
            widget->show();
            m_items.append(widget);
        }
        m_shown = Shown::placeholders;
        return;
    }
    // Reached when disconnected, and also for a null state.
    clear();
}

void StatusListComponent::clear()
{
    for (QWidget *item : std::as_const(m_items)) {
        // Leaves the layout at once, so the next rows take its place even though the widget lives
        // until the event loop deletes it.
        m_rowsLayout->removeWidget(item);
        // Later: this may run while a rebuild walks the tree.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    m_shown = Shown::nothing;
}

void StatusListComponent::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    setFixedWidth(byTier(t, 270, 325, 405));
    if (t == WidthTier::wide)
        m_layout->setContentsMargins(32, 24, 32, 32);
    else
        m_layout->setContentsMargins(16, 16, 16, 24);
    // Set on the rows' layout itself, so rows added later get the same spacing without another
    // rebuild.
    m_rowsLayout->setSpacing(byTier(t, 16, 20, 28));
    m_title->setFont(byTier(t, d.p1(), d.h4(), d.h3()).withWeight(900).font(font()));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, d.text);
    m_title->setPalette(palette);
    KitWidget::rebuild();
}

void StatusListComponent::paintEvent(QPaintEvent *)
{
    // The surface, rounded on its right side only.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - kRadius, r.top());
    // The corner is the control point of the curve. At a width of 325 it runs from (309, 0) to
    // (325, 16); the left corners stay square.
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kRadius));
    path.lineTo(r.right(), r.bottom() - kRadius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - kRadius, r.bottom()));
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.fillPath(path, design().surface);
}
