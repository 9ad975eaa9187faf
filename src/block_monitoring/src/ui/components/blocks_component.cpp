/*
 * Lays out the three tiles above a widget that draws the power lines, and keeps the two in step. A
 * state sets the tiles and the lines together; a new width tier resizes the gaps and the minimum
 * size in rebuild(). The line widget belongs to no layout, so resizes of this widget and moves of
 * the column or tiles are followed by hand through placeLine() and coverLines().
 */
#include "block_monitoring/src/ui/components/blocks_component.h"

#include "block_monitoring/src/ui/widgets/animated_line.h"
#include "block_monitoring/src/ui/widgets/icon_widget.h"
#include "block_monitoring/src/ui/widgets/line_painter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace BlockMonitoring;

namespace {
const QString kStabilizerIcon = QStringLiteral("assets/icons/raw_stabilizer.svg");
const QString kBatteryIcon = QStringLiteral("assets/icons/raw_battery.svg");
const QString kInverterIcon = QStringLiteral("assets/icons/raw_inverter.svg");
} // namespace

BlocksComponent::BlocksComponent(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("BlocksComponent"));
    // Made first, so the blocks are drawn over it.
    m_line = new AnimatedLine({.onBattery = false, .loading = true}, this);

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("diagram"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(0);
    m_stabilizer = new IconWidget({.label = QStringLiteral("Estabilizador"), .icon = kStabilizerIcon, .loading = true},
                                  m_column);
    m_battery = new IconWidget({.label = QStringLiteral("Bateria"), .icon = kBatteryIcon, .loading = true}, m_column);
    m_inverter = new IconWidget({.label = QStringLiteral("Inversor"), .icon = kInverterIcon, .loading = true}, m_column);
    m_columnLayout->addWidget(m_stabilizer, 0, Qt::AlignHCenter);
    // An empty gap that rebuild() sizes by tier. It has to stay at index 1, between the stabiliser
    // and the row, because it is found by position.
    m_columnLayout->addSpacing(0);
    m_rowLayout = new QHBoxLayout;
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->addWidget(m_battery, 0, Qt::AlignTop);
    // The same kind of gap, at index 1 between battery and inverter.
    m_rowLayout->addSpacing(0);
    m_rowLayout->addWidget(m_inverter, 0, Qt::AlignTop);
    m_columnLayout->addLayout(m_rowLayout);
    m_columnLayout->setAlignment(m_rowLayout, Qt::AlignHCenter);
    // The layout can move the column or a tile without this widget being resized, and the filter
    // is how such moves are noticed.
    m_column->installEventFilter(this);
    for (QWidget *block : {static_cast<QWidget *>(m_stabilizer), static_cast<QWidget *>(m_battery),
                           static_cast<QWidget *>(m_inverter)})
        block->installEventFilter(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_column, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_layout->addStretch(1);
    // Comes last, since it reads both gap items and the outer layout.
    rebuild();
}

void BlocksComponent::setState(const std::shared_ptr<const BlockMonitoringState> &state)
{
    // Null for loading, for disconnected and for a null state alike; without it every tile is
    // inactive and the lines are not on battery.
    const auto *connected = dynamic_cast<const ConnectedState *>(state.get());
    const bool loading = dynamic_cast<const LoadingState *>(state.get()) != nullptr;
    const bool onBattery = connected && connected->model.onBattery();
    // On grid power the stabiliser and the battery are active; on battery power, the battery and
    // the inverter.
    m_stabilizer->setProps({.label = QStringLiteral("Estabilizador"),
                            .icon = kStabilizerIcon,
                            .active = connected && !onBattery,
                            .loading = loading});
    // Active with either power source, and graded only while connected, as the other states have
    // no model to take a severity from.
    m_battery->setProps({.label = QStringLiteral("Bateria"),
                         .icon = kBatteryIcon,
                         .active = connected != nullptr,
                         .loading = loading,
                         .severity = connected ? std::optional<Severity>(connected->model.battery.severity)
                                               : std::nullopt});
    m_inverter->setProps({.label = QStringLiteral("Inversor"),
                          .icon = kInverterIcon,
                          .active = connected && onBattery,
                          .loading = loading});
    m_line->setProps({.onBattery = onBattery, .loading = loading});
    // A tile's colour decides whether it hides the lines.
    coverLines();
}

QPointF BlocksComponent::origin() const
{
    // On a whole pixel, so the lines stay sharp.
    const QRect column = m_column->geometry();
    // A column at 10 that is 101 wide has its centre at 60.5, which becomes 61.
    return {std::round(column.left() + column.width() / 2.0), qreal(column.top())};
}

void BlocksComponent::placeLine()
{
    m_line->setGeometry(rect());
    // The origin depends on the column's place, so it is set again whenever the column or this
    // widget changes.
    m_line->setOrigin(origin());
    coverLines();
}

void BlocksComponent::coverLines()
{
    // The line widget spans this one, so their coordinates agree.
    QRegion covered;
    // Each tile reports its region in its own coordinates; mapTo() carries it through the column
    // into this widget's.
    for (const IconWidget *block : {m_stabilizer, m_battery, m_inverter})
        covered += block->opaqueRegion().translated(block->mapTo(this, QPoint(0, 0)));
    m_line->setCovered(covered);
}

void BlocksComponent::rebuild()
{
    const WidthTier t = tier();
    // The gap items are the second of the column and of the row.
    if (QSpacerItem *gap = m_columnLayout->itemAt(1)->spacerItem())
        gap->changeSize(0, byTier(t, 45, 70, 30), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Fractional gaps are rounded to whole pixels: 61.44 gives 61 and 115.2 gives 115.
    if (QSpacerItem *gap = m_rowLayout->itemAt(1)->spacerItem())
        gap->changeSize(int(std::lround(byTier(t, 48.0, 61.44, 115.2))), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's new size takes effect only once its layout has been invalidated.
    m_columnLayout->invalidate();
    m_layout->setContentsMargins(0, t == WidthTier::narrow ? 32 : 48, 0, 0);
    // Room for every line, whatever the blocks need.
    const QRectF lines = LinePainter::bounds(t);
    // The bounds are measured from the diagram's centre, so the left edge is negative. As the
    // diagram is centred, the wider side counts twice: lines from -150 to 120 would need a width
    // of 300, not 270.
    const qreal halfWidth = std::max(-lines.left(), lines.right());
    setMinimumSize(int(std::ceil(2 * halfWidth)), m_layout->contentsMargins().top() + int(std::ceil(lines.bottom())));
    KitWidget::rebuild();
}

void BlocksComponent::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    // Needed even when the column stays where it is, because the line widget must still take the
    // new size.
    placeLine();
}

bool BlocksComponent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // A moved column shifts the origin of the lines; a moved tile changes only what is hidden.
        // The event is passed on in both cases.
        if (watched == m_column)
            placeLine();
        else if (watched == m_stabilizer || watched == m_battery || watched == m_inverter)
            coverLines();
    }
    return KitWidget::eventFilter(watched, event);
}
