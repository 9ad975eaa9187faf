/*
 * Drives a drop-down menu with one reversible animation. The button calls showOverlayTime(), which
 * puts a new panel into an AnchoredMenu and runs the animation forward; a choice or a tap outside
 * runs it backward, and its finished handler then removes the menu. Values on the way go to the
 * menu as its progress. m_entry is the shared state: it is null while there is no menu, and the
 * handlers check it because the animation outlives each menu.
 */
#include "app/core/ui/table/export_option_core.h"

#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kMenuWidth = 120;

QString labelOf(ExportType type)
{
    switch (type) {
    case ExportType::pdf: return QStringLiteral("PDF");
    case ExportType::csv: return QStringLiteral("CSV");
    case ExportType::xlsx: return QStringLiteral("XLSX");
    }
    return {};
}

// One line of the export menu: a primary-coloured icon and label.
class ExportMenuEntry : public KitWidget {
public:
    ExportMenuEntry(ExportType type, std::function<void()> onTap, QWidget *parent)
        : KitWidget(parent), m_type(type), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("exportEntry_") + labelOf(type));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedWidth(kMenuWidth);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(design().p2({}, 900).font(font()));
        // The taller of icon and text sets the height. With a 20 pixel icon and 18 pixel text it
        // is 8 + 20 + 8 = 36.
        return {kMenuWidth, 8 + qMax(iconSize(), qCeil(fm.height())) + 8};
    }

protected:
    int iconSize() const { return byTier(tier(), 20, 25, 30); }

    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_hovered) {
            QColor hover = d.primary;
            hover.setAlphaF(0.08);
            p.fillRect(rect(), hover);
        }
        const int size = iconSize();
        const QString icon = m_type == ExportType::pdf ? QStringLiteral("assets/icons/pdf_document.svg")
                                                       : QStringLiteral("assets/icons/table_chart.svg");
        SvgIcon::paint(&p, QRectF(4, (height() - size) / 2.0, size, size), icon, d.primary);
        p.setFont(d.p2({}, 900).font(font()));
        p.setPen(d.primary);
        // With a 20 pixel icon the label starts at x = 32 and gets 120 - 32 - 32 = 56 pixels,
        // which leaves 32 free on the right.
        p.drawText(QRectF(4 + size + 8, 0, width() - (4 + size + 8) - 32, height()),
            Qt::AlignLeft | Qt::AlignVCenter, labelOf(m_type));
    }
    void enterEvent(QEnterEvent *) override { m_hovered = true; update(); }
    void leaveEvent(QEvent *) override { m_hovered = false; update(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release must still be over the entry, so dragging off before letting go cancels the
        // choice.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    ExportType m_type;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// The menu's panel on the surface colour, raised, inside a divider-coloured
// line: the table's rows are drawn on the same surface colour, and its
// shadow alone does not show where the menu ends over them.
class ExportMenuPanel : public KitWidget {
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        p.fillRect(rect(), d.surface);
        p.setPen(QPen(d.divider, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inward puts the one pixel line on pixel centres and keeps it wholly inside
        // the panel.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

ExportOptionCore::ExportOptionCore(Props props, QWidget *parent)
    : KitWidget(parent), m_animation(new QVariantAnimation(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new HeaderButton({.icon = QStringLiteral("assets/icons/export.svg"),
                                    .label = QStringLiteral("Exportar"),
                                    .onPressed = [this] { showOverlayTime(); },
                                    .leftInset = 16,
                                    .rightInset = 16},
        this);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_animation->setDuration(400);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment has to end at (1, 1), so that the end of the run maps to full progress.
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_entry)
            m_entry->setProgress(value.toReal());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // A finished forward run leaves the menu standing open; only a finished backward run takes
        // it away.
        if (m_animation->direction() == QAbstractAnimation::Backward)
            removeEntry();
    });
    setProps(std::move(props));
}

// The menu is a child of the overlay root and not of this widget, so it would stay on the window
// if it were not removed here.
ExportOptionCore::~ExportOptionCore() { removeEntry(); }

void ExportOptionCore::setProps(Props props)
{
    m_props = std::move(props);
    // Starting from the button's current props keeps its icon, label, insets and callback, and
    // changes only whether the label shows.
    HeaderButton::Props b = m_button->props();
    b.showLabel = m_props.showLabel;
    m_button->setProps(b);
}

QWidget *ExportOptionCore::buildPanel()
{
    // Created without a parent, since AnchoredMenu moves it under its clip widget, which owns it
    // from then on.
    auto *panel = new ExportMenuPanel;
    panel->setObjectName(QStringLiteral("exportMenu"));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setColor(QColor(0, 0, 0, 90));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    panel->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (ExportType type : {ExportType::pdf, ExportType::csv, ExportType::xlsx})
        column->addWidget(new ExportMenuEntry(type, [this, type] { choose(type); }, panel));
    return panel;
}

void ExportOptionCore::showOverlayTime()
{
    // This also holds while the menu is shrinking: it is still visible, so a press then removes it
    // and does not open it again.
    if (m_entry && m_entry->isVisible()) {
        m_animation->stop();
        removeEntry();
        return;
    }
    removeEntry();
    // (16, 32) from the top of what the button shows, not of the bar-high
    // button: at the wide bar that would lay the menu over "Exportar".
    const int contentTop = m_button->mapTo(this, m_button->contentRect().topLeft()).y();
    m_entry = new AnchoredMenu(this, QPoint(16, contentTop + 32), buildPanel(), [this] { hideOverlay(); });
    runFrom(QAbstractAnimation::Forward, m_animation->currentTime());
}

void ExportOptionCore::hideOverlay()
{
    if (!m_entry || !m_entry->isVisible())
        return;
    runFrom(QAbstractAnimation::Backward, m_animation->currentTime());
}

// Starts a run in `direction` at `time`, so that a reversal does not jump. A tap outside 150 ms
// into the opening passes 150: the backward start first goes to 400, setCurrentTime() brings it
// back to 150, and the menu shrinks from the size it had.
void ExportOptionCore::runFrom(QAbstractAnimation::Direction direction, int time)
{
    m_animation->stop();
    m_animation->setDirection(direction);
    // A start from stopped rewinds to one end; the current time is set after.
    m_animation->start();
    m_animation->setCurrentTime(time);
    // A new menu needs its progress even when the value did not change and no signal came. The
    // check is needed because setting a backward run to time 0 finishes it, which already removes
    // the entry.
    if (m_entry)
        m_entry->setProgress(m_animation->currentValue().toReal());
}

void ExportOptionCore::choose(ExportType type)
{
    if (m_props.onExport)
        m_props.onExport(type);
    // The menu starts to shrink only after the export callback has returned.
    hideOverlay();
}

// Takes the menu off the screen at once but deletes it later, because the call can come from
// inside one of the menu's own event handlers. Clearing m_entry makes isMenuOpen() false straight
// away. Calling it without a menu does nothing.
void ExportOptionCore::removeEntry()
{
    if (m_entry) {
        m_entry->hide();
        m_entry->deleteLater();
    }
    m_entry = nullptr;
}

QWidget *ExportOptionCore::menuEntry(ExportType type) const
{
    if (!m_entry)
        return nullptr;
    // The entry is found by the object name its constructor gave it, so both places must build the
    // name from labelOf().
    return m_entry->findChild<QWidget *>(QStringLiteral("exportEntry_") + labelOf(type));
}
