/*
 * Draws a collapsible group of drawer rows and opens or closes it when its header is tapped. The
 * group's widgets are not shown and hidden one by one: each change of state discards the whole
 * body and builds a new one from the stored properties. What must survive that, the expanded flag
 * and the arrow's animation, lives in the group itself, and the new header reads the turn through
 * a callback. A nested group is another instance of the same widget, built as a row of its parent
 * and passing taps to the same callbacks.
 */
#include "app/root/drawer_expansion_widget.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "app/utils/design_system/app_design.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// A clickable row of the drawer drawn in the design's colours.
class DrawerRow : public KitWidget
{
public:
    // Fixed when the row is created, except for the arrow's turn, which is a function because it
    // changes between paints.
    struct Look
    {
        QString text;
        QString icon;
        bool strong = false; // a top-level group's header
        bool primary = false;
        bool arrow = false;
        // The arrow's turn: 0 pointing down, 1 half a turn on (up).
        std::function<qreal()> arrowTurn;
        // Leaves the background unpainted, so what lies behind shows through and hovering changes
        // nothing visible.
        bool transparent = false;
        int indent = 16;
    };

    DrawerRow(Look look, std::function<void()> onTap, QWidget *parent)
        : KitWidget(parent), m_look(std::move(look)), m_onTap(std::move(onTap)), m_hover(new QVariantAnimation(this))
    {
        // The background eases into the hover colour and back in 200 ms.
        m_hover->setObjectName(QStringLiteral("drawerRowHover"));
        m_hover->setDuration(200);
        m_hover->setStartValue(0.0);
        m_hover->setEndValue(1.0);
        connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Lets other code read the row's highlight without access to this local class.
        setProperty("current", m_look.primary);
        setFixedHeight(m_look.strong ? 56 : 44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        const bool wide = tier() == WidthTier::wide;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_look.transparent)
            p.fillRect(rect(), mix(d.background, d.hover, hoverProgress()));
        const QColor color = m_look.primary ? d.primary : d.text;
        int x = m_look.indent;
        if (!m_look.icon.isEmpty()) {
            const int size = wide ? 30 : 20;
            SvgIcon::paint(&p, QRectF(x, (height() - size) / 2.0, size, size), m_look.icon, color);
            x += size + 12;
        }
        p.setFont(textFont());
        p.setPen(color);
        p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft, m_look.text);
        const int arrowSize = byTier(tier(), 20, 25, 30);
        if (m_look.arrow) {
            const QRectF r(width() - 16 - arrowSize, (height() - arrowSize) / 2.0, arrowSize, arrowSize);
            p.save();
            // Turns the arrow about its own centre: the origin moves there, rotates and moves
            // back. A turn of 0.5 gives 90 degrees, so the arrow points sideways.
            p.translate(r.center());
            p.rotate(180 * (m_look.arrowTurn ? m_look.arrowTurn() : 0.0));
            p.translate(-r.center());
            SvgIcon::paint(&p, r, QStringLiteral("assets/icons/arrow_down.svg"), color);
            p.restore();
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing the button outside the row cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        // The room for the text depends on the width, so the mark is worked out again here;
        // rebuild() does the same because the font and icon size depend on the tier.
        KitWidget::resizeEvent(event);
        markElided();
    }
    void rebuild() override
    {
        KitWidget::rebuild();
        markElided();
    }
    void enterEvent(QEnterEvent *) override { hoverTo(true); }
    void leaveEvent(QEvent *) override { hoverTo(false); }

public:
    qreal hoverProgress() const
    {
        // While the animation runs its value counts; afterwards the hover flag alone gives the end
        // value.
        if (m_hover->state() == QAbstractAnimation::Running)
            return m_hover->currentValue().toReal();
        return m_hovered ? 1.0 : 0.0;
    }

private:
    QFont textFont() const
    {
        const AppDesign &d = design();
        const bool wide = tier() == WidthTier::wide;
        const TextStyle style = m_look.strong ? (wide ? d.h4({}, 900) : d.p1({}, 900))
                                              : (wide ? d.p1({}, 900) : d.p2({}, 900));
        return style.font(font());
    }
    // After the icon; only a row with an arrow keeps room for it.
    QRect textRect() const
    {
        int x = m_look.indent;
        if (!m_look.icon.isEmpty())
            x += (tier() == WidthTier::wide ? 30 : 20) + 12;
        // The 24 is the arrow's 16 pixel margin plus an 8 pixel gap. A 280 pixel header with
        // indent 16, a 20 pixel icon and a 20 pixel arrow has text from 48, 188 pixels wide (280 -
        // 48 - 44). Changes to the icon or arrow position in paintEvent() have to be repeated
        // here.
        const int right = m_look.arrow ? byTier(tier(), 20, 25, 30) + 24 : 8;
        return QRect(x, 0, qMax(0, width() - x - right), height());
    }
    // Read by checks of whole screens: the drawer left the text no room.
    void markElided()
    {
        setProperty("textElided", QFontMetrics(textFont()).horizontalAdvance(m_look.text) > textRect().width());
    }
    static QColor mix(const QColor &from, const QColor &to, qreal t)
    {
        // Blends each channel in a straight line; alpha is not carried over, so the result is
        // opaque.
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                from.greenF() + (to.greenF() - from.greenF()) * t,
                                from.blueF() + (to.blueF() - from.blueF()) * t);
    }
    void hoverTo(bool hovered)
    {
        if (hovered == m_hovered)
            return;
        // Must be read before the flag changes, because an idle row derives its progress from that
        // flag.
        const qreal from = hoverProgress();
        m_hovered = hovered;
        m_hover->stop();
        m_hover->setStartValue(from);
        m_hover->setEndValue(hovered ? 1.0 : 0.0);
        // The time shrinks with the distance left: leaving at half progress takes 100 ms, so the
        // speed stays the same. The minimum of 1 keeps the duration positive when the value is
        // already at its target.
        m_hover->setDuration(qMax(1, int(200 * std::abs((hovered ? 1.0 : 0.0) - from))));
        m_hover->start();
        update();
    }

    Look m_look;
    std::function<void()> m_onTap;
    QVariantAnimation *m_hover;
    bool m_hovered = false;
};

} // namespace

DrawerExpansionWidget::DrawerExpansionWidget(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_layout(new QVBoxLayout(this)), m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("drawerGroup:") + m_props.title);
    // The header's arrow turns half a turn in 300 ms as the group opens, and back.
    m_turn->setObjectName(QStringLiteral("drawerArrowTurn"));
    m_turn->setDuration(300);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] {
        // The header is looked up on each step and not stored, because build() replaces it while
        // the animation may still be running.
        if (m_body)
            if (auto *header = m_body->findChild<QWidget *>(QStringLiteral("drawerHeader:") + m_props.title))
                header->update();
    });
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Keeps the group from growing beyond the height its rows need.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    build();
}

bool DrawerExpansionWidget::isCurrent(const ListTileModel &entry, const QString &currentPath)
{
    // Actions and nested groups are never current, whatever their route, so a group whose route is
    // "/" is not taken for the home page.
    return !entry.isAction && !entry.dropdown && entry.route == currentPath;
}

bool DrawerExpansionWidget::hasCurrentChild() const
{
    // Looks at the direct rows only; an entry that is itself a group does not count.
    for (const ListTileModel &entry : m_props.children) {
        if (isCurrent(entry, m_props.currentPath))
            return true;
    }
    return false;
}

void DrawerExpansionWidget::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    // Read the drawn turn first: it follows the flag once nothing runs.
    const qreal from = arrowTurn();
    m_expanded = expanded;
    m_turn->stop();
    m_turn->setStartValue(from);
    m_turn->setEndValue(expanded ? 1.0 : 0.0);
    // Reversing halfway, at 0.5, takes 150 ms in place of 300.
    m_turn->setDuration(qMax(1, int(300 * std::abs((expanded ? 1.0 : 0.0) - from))));
    m_turn->start();
    // The animation is already running here, so the new header continues from the old arrow's
    // angle. The callback comes last and only on opening, when this group is already in its new
    // state.
    build();
    if (expanded && m_props.onExpanded)
        m_props.onExpanded();
}

qreal DrawerExpansionWidget::arrowTurn() const
{
    if (m_turn->state() == QAbstractAnimation::Running)
        return m_turn->currentValue().toReal();
    return m_expanded ? 1.0 : 0.0;
}

void DrawerExpansionWidget::rebuild()
{
    build();
}

void DrawerExpansionWidget::build()
{
    if (m_body) {
        // A tap on the header reaches this code while that header's own mouse handler is still
        // running, so the old body must not be deleted at once. Hiding it takes it out of the
        // layout until the event loop deletes it.
        m_body->hide();
        m_body->deleteLater();
    }
    auto *body = new QWidget(this);
    m_body = body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_layout->addWidget(body);

    const bool nested = isNested();
    DrawerRow::Look header;
    header.text = m_props.title;
    header.icon = m_props.icon;
    header.strong = !nested;
    header.arrow = true;
    header.arrowTurn = [this] { return arrowTurn(); };
    header.transparent = !nested;
    header.indent = nested ? 30 : 16;
    // A nested group works out its highlight from its rows, a top-level one takes it from its
    // owner; both are also highlighted while open.
    header.primary = nested ? (hasCurrentChild() || m_expanded) : (m_props.highlighted || m_expanded);
    auto *headerRow = new DrawerRow(header, [this] { setExpanded(!m_expanded); }, body);
    headerRow->setObjectName(QStringLiteral("drawerHeader:") + m_props.title);
    // Includes the open state, unlike highlighted(), which returns only what the owner passed in.
    headerRow->setProperty("highlighted", header.primary);
    column->addWidget(headerRow);
    if (!m_expanded)
        return;

    for (const ListTileModel &entry : m_props.children) {
        if (entry.dropdown) {
            // No onExpanded is set, so opening a nested group does not collapse the others. The
            // new widget starts closed, so whenever the parent is built again its nested groups
            // close.
            Props child;
            child.title = entry.title;
            child.route = entry.route;
            child.children = *entry.dropdown;
            child.onNavigate = m_props.onNavigate;
            child.onAction = m_props.onAction;
            child.currentPath = m_props.currentPath;
            column->addWidget(new DrawerExpansionWidget(std::move(child), body));
            continue;
        }
        DrawerRow::Look look;
        look.text = entry.title;
        look.primary = isCurrent(entry, m_props.currentPath);
        // Rows sit 15 pixels deeper than their header: 45 against 30 when nested, 31 against 16 at
        // the top level.
        look.indent = nested ? 45 : 31;
        std::function<void()> tap;
        // An action row calls the owner's callback directly. A page row keeps its own copies of
        // the callback and the route, and does nothing if the callback is empty.
        if (entry.isAction)
            tap = m_props.onAction;
        else
            tap = [navigate = m_props.onNavigate, route = entry.route] {
                if (navigate)
                    navigate(route);
            };
        auto *row = new DrawerRow(look, std::move(tap), body);
        row->setObjectName(QStringLiteral("drawerEntry:") + entry.title);
        column->addWidget(row);
    }
}
