/*
 * Shows a card whose title bar folds a list of checkbox rows in and out. Two animations are
 * chained: m_animationController moves the fold position m_t, each step makes easeHeight aim for
 * the height that follows from m_t, and m_heightEase brings m_shownHeight there. The widget's
 * fixed height, the painting and the row mask all take that height from cardHeight. New properties
 * arrive through setProps, which refreshes the rows and then the header.
 */
#include "app/core/ui/alert_card/alert_card_core.h"

#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kPad = 12;
// Room for the 2 px divider, which is painted 1 px below the header and leaves 1 px under it.
constexpr int kDividerBlock = 4;
constexpr int kGap = 4;

// Fast at first and slow at the end: 0.5 gives 1 - 0.25 = 0.75.
qreal decelerate(qreal t) { return 1 - (1 - t) * (1 - t); }
} // namespace

AlertCardCore::AlertCardCore(Props props, QWidget *parent)
    : KitWidget(parent), m_animationController(new QVariantAnimation(this)), m_heightEase(new QVariantAnimation(this))
{
    m_heightEase->setObjectName(QStringLiteral("alertCardHeightEase"));
    m_heightEase->setDuration(300);
    m_heightEase->setStartValue(0.0);
    m_heightEase->setEndValue(1.0);
    // The target is computed anew on each step because m_t may still be moving. Going from 44 to
    // 144, v = 0.25 gives 44 + 100 * 0.25 = 69.
    connect(m_heightEase, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shownHeight = m_easeFrom + (targetHeight() - m_easeFrom) * v.toReal();
        setFixedHeight(cardHeight() + 2 * kMargin);
        layoutHeader();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animationController->setObjectName(QStringLiteral("alertCardExpand"));
    m_animationController->setStartValue(0.0);
    m_animationController->setEndValue(1.0);
    m_animationController->setDuration(500);
    connect(m_animationController, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toReal();
        easeHeight();
        update();
    });

    m_category = new IconButton(this);
    m_category->setObjectName(QStringLiteral("alertCategory"));
    m_category->setAcceptedButtons(Qt::LeftButton | Qt::MiddleButton);
    // The button reports the wanted state and changes nothing itself; the icon follows once
    // setProps brings the new value. The callback is copied first, so it stays valid if the call
    // replaces m_props.
    m_category->setOnPressed([this] {
        if (auto f = m_props.onToggleCategory)
            f(!m_props.categoryEnabled);
    });
    m_title = new QLabel(this);
    // Clicks on the title must reach the card, whose mouse handlers do the folding.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long title ("Teste de bateria até autonomia baixa") takes a second
    // line rather than losing its end.
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_items = new QWidget(this);
    auto *column = new QVBoxLayout(m_items);
    column->setContentsMargins(kPad, 0, kPad, 0);
    column->setSpacing(0);
    // Must come last: setProps works on the icon, the title and the row container created above.
    setProps(std::move(props));
}

void AlertCardCore::setProps(Props props)
{
    // Compared before the move below, which overwrites the old labels.
    const bool itemsChanged = props.itemLabels != m_props.itemLabels || m_rows.size() != props.itemCount;
    m_props = std::move(props);
    if (itemsChanged)
        rebuildItems();
    for (int i = 0; i < m_rows.size(); ++i) {
        // There may be fewer values than rows; a row without one is unchecked.
        const bool value = i < m_props.itemValues.size() && m_props.itemValues[i];
        m_rows[i]->setProps({.onChanged = [this, i](bool v) {
                                 if (auto f = m_props.onChangeItem)
                                     f(i, v);
                             },
            .value = value,
            .label = m_props.itemLabels.value(i),
            .labelAlign = CheckboxLabelAlign::center,
            .labelColor = QColor(Qt::white),
            .enabled = true});
    }
    rebuild();
}

void AlertCardCore::rebuildItems()
{
    // Deleting a widget also removes it from its Qt layout, so the column needs no clearing of its
    // own.
    for (auto *row : m_rows)
        delete row;
    m_rows.clear();
    auto *column = static_cast<QVBoxLayout *>(m_items->layout());
    for (int i = 0; i < m_props.itemCount; ++i) {
        // Created with empty props; the loop in setProps fills them in right afterwards.
        auto *row = new CheckboxWithLabelCore({}, m_items);
        row->setContentsMargins(0, 8, 0, 8);
        column->addWidget(row);
        m_rows.append(row);
    }
}

int AlertCardCore::collapsedHeight(WidthTier tier) { return tier == WidthTier::narrow ? 40 : 44; }

int AlertCardCore::itemsHeight() const
{
    QLayout *column = m_items->layout();
    // Before the card is laid out it stands at its hinted width.
    const int width = this->width() > 0 ? this->width() : 400;
    // Wrapped labels grow taller as the card gets narrower, so the height is asked for at this
    // width where the layout supports it.
    return column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height();
}

int AlertCardCore::expandedHeight() const
{
    // The header, the divider, a gap, the rows and a gap: measured rather
    // than counted, since the rows' height follows their text and the width.
    return collapsedHeight(tier()) + kDividerBlock + kGap + itemsHeight() + kGap;
}

int AlertCardCore::cardHeight() const
{
    // A negative m_shownHeight means that no height has been set yet.
    return m_shownHeight < 0 ? targetHeight() : qRound(m_shownHeight);
}

void AlertCardCore::easeHeight()
{
    // Before the first height is set, or while the card is hidden, the height jumps to the target;
    // otherwise it is animated. With the target reached and no ease running, the size and header
    // are just applied again.
    const int target = targetHeight();
    if (m_shownHeight < 0 || !isVisible()) {
        m_heightEase->stop();
        m_shownHeight = target;
    } else if (qRound(m_shownHeight) != target || m_heightEase->state() == QAbstractAnimation::Running) {
        // Every new target starts the 300 ms over from the height drawn now.
        m_easeFrom = m_shownHeight;
        m_heightEase->stop();
        m_heightEase->start();
        // While the ease runs, its step handler in the constructor sets the height and lays out
        // the header.
        return;
    }
    setFixedHeight(cardHeight() + 2 * kMargin);
    layoutHeader();
}

int AlertCardCore::targetHeight() const
{
    const int c = collapsedHeight(tier());
    // Without rows both ends are equal, so the card keeps its header height whatever m_t is. With
    // c = 40, e = 140 and m_t = 0.5 the result is 40 + 100 * 0.75 = 115.
    const int e = m_props.itemCount > 0 ? expandedHeight() : c;
    return qRound(c + (e - c) * decelerate(m_t));
}

QSize AlertCardCore::sizeHint() const { return {400, cardHeight() + 2 * kMargin}; }

void AlertCardCore::toggleExpanded()
{
    m_expanded = !m_expanded;
    // Either way the animation jumps to its middle and runs the other half.
    m_animationController->stop();
    m_animationController->setStartValue(0.5);
    m_animationController->setEndValue(m_expanded ? 1.0 : 0.0);
    m_animationController->setDuration(250);
    m_animationController->start();
}

void AlertCardCore::rebuild()
{
    const AppDesign &d = design();
    const bool wideText = fromMedium();
    const int icon = wideText ? 20 : 15;
    m_category->setIcon(m_props.categoryEnabled ? QStringLiteral("assets/icons/remove.svg")
                                                : QStringLiteral("assets/icons/add.svg"));
    m_category->setTint(Qt::white);
    m_category->setIconSize(icon);
    const TextStyle style = wideText ? d.p1(Qt::white, 500) : d.p2(Qt::white, 900);
    m_title->setFont(style.font(font()));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(pal);
    m_title->setText(m_props.title);
    // New props can change the number of rows or their wrapping, and with them the target height.
    easeHeight();
    update();
}

void AlertCardCore::layoutHeader()
{
    const int c = collapsedHeight(tier());
    const int icon = fromMedium() ? 20 : 15;
    const int top = kMargin;
    m_category->move(kPad, top + (c - icon) / 2);
    const int gap = fromMedium() ? 12 : 8;
    // The title fills the header between the category icon and the arrow.
    const int left = kPad + icon + gap;
    // A read-only card paints no arrow, so the title may run up to the padding. Otherwise, at
    // width 400 with a 20 px icon, both sides take 12 + 20 + 12 = 44 and the title gets 312.
    const int right = m_props.readOnly ? kPad : kPad + icon + gap;
    m_title->setGeometry(left, top, qMax(0, width() - left - right), c);
    const int itemsTop = top + c + kDividerBlock + kGap;
    // The rows keep their full height and are masked, so they are not squeezed while the card
    // moves. With a 40 px header and a 115 px card, 115 - 48 = 67 px show; a closed card gives -8,
    // which becomes 0 and hides them.
    m_items->setGeometry(0, itemsTop, width(), itemsHeight());
    // Rows below the card's current height are clipped away.
    const int visible = qMax(0, kMargin + cardHeight() - itemsTop);
    m_items->setVisible(visible > 0);
    if (visible > 0)
        m_items->setMask(QRegion(0, 0, width(), visible));
}

// The ease changes the height itself and so causes resize events. Calling easeHeight for those
// would restart the ease at its own steps, hence the test on the width.
void AlertCardCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    // A new width wraps the labels anew: an open card follows its rows.
    if (event->size().width() != event->oldSize().width())
        easeHeight();
    layoutHeader();
}

void AlertCardCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const int c = collapsedHeight(tier());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, kMargin, width(), cardHeight());
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(-3, 4), 12, 12);
    p.fillPath(shadow, QColor(0, 0, 0, 40));
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    p.fillPath(shape, d.card);
    if (!m_props.readOnly) {
        const int icon = fromMedium() ? 20 : 15;
        const QRectF arrow(width() - kPad - icon, kMargin + (c - icon) / 2.0, icon, icon);
        p.save();
        p.translate(arrow.center());
        // At m_t = 0.5 the arrow is turned by 180 degrees, so the icon just swapped in by
        // toggleExpanded still points the old way and turns to its own direction as the animation
        // ends.
        p.rotate(360.0 * m_t);
        p.translate(-arrow.center());
        SvgIcon::paint(&p, arrow,
            m_expanded ? QStringLiteral("assets/icons/arrow_up.svg") : QStringLiteral("assets/icons/arrow_down.svg"),
            Qt::white);
        p.restore();
    }
    // A closed card has no divider. The clip keeps the line inside the card's rounded outline.
    if (cardHeight() > c) {
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, kMargin + c + 1, width(), 2), d.divider);
        p.restore();
    }
}

bool AlertCardCore::onTitleBar(QPointF at) const
{
    return at.y() >= kMargin && at.y() < kMargin + collapsedHeight(tier()) && at.x() >= 0 && at.x() < width();
}

void AlertCardCore::mousePressEvent(QMouseEvent *event)
{
    // Only the title bar folds and unfolds the card: a click beside one of
    // its sub-alerts' boxes is a miss, not a fold.
    m_pressedOnBody = event->button() == Qt::LeftButton && onTitleBar(event->position());
    // Accepting the press keeps it from passing on to the parent widget, even when it lands
    // outside the title bar.
    event->accept();
}

void AlertCardCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressedOnBody || event->button() != Qt::LeftButton)
        return;
    m_pressedOnBody = false;
    // Press and release must both hit the title bar, so dragging off it before letting go cancels
    // the fold.
    if (!m_props.readOnly && onTitleBar(event->position()))
        toggleExpanded();
}
