/*
 * Shows a read-only text field that opens a list of choices over the window. A tap on the field
 * goes to toggle(), which flips m_open and calls showList() or hideList(); the list lives in a
 * SelectListOverlay under the overlay root, not under the select. One animation drives both ways
 * by calling placeList() with its progress. A list ends by pick() from a row or by dismiss() from
 * Escape or a press outside it. m_open turns false at once, while the overlay stays until the
 * closing animation has finished, so the two are not the same state.
 */
#include "app/core/ui/controls/select_core.h"

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/drop_down_placement.h"
#include "app/core/ui/popups/overlay_root.h"
#include "app/core/ui/widgets/soft_shadow.h"

#include <QPainterPath>

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int kRowHeight = 50;
constexpr int kVisibleRows = 4;
} // namespace

// One row of the open list.
class SelectRow : public KitWidget {
public:
    // Whether a row is picked or separated is fixed here, as the rows are built anew for each
    // opening.
    SelectRow(QString label, bool picked, bool separated, std::function<void()> onTap, QWidget *parent)
        : KitWidget(parent), m_label(std::move(label)), m_picked(picked), m_separated(separated),
          m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("selectRow:") + m_label);
        setProperty("picked", m_picked);
        setFixedHeight(kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        p.fillRect(rect(), m_hovered ? d.divider : d.background);
        if (m_pressed) {
            QColor splash = d.primary;
            splash.setAlphaF(0.3);
            p.fillRect(rect(), splash);
        }
        // The 1-px separator between rows, within the row's 50.
        if (m_separated)
            p.fillRect(QRect(0, 0, width(), 1), d.neutral1);
        const TextStyle style = fromMedium() ? d.p1() : d.p2();
        p.setFont(style.font(font()));
        p.setPen(m_picked ? d.primary : d.text);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }
    void enterEvent(QEnterEvent *) override { m_hovered = true; update(); }
    // Leaving also drops the press, so a release after it picks nothing.
    void leaveEvent(QEvent *) override { m_hovered = false; m_pressed = false; update(); }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_label;
    bool m_picked;
    bool m_separated;
    bool m_hovered = false;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};

// Paints the list's two shadows round the list, which stands `reach` in
// from its edges.
class ListShadow : public QWidget {
public:
    using QWidget::QWidget;
    static const std::array<SoftShadow, 2> &shadows()
    {
        static const std::array<SoftShadow, 2> all{SoftShadow{QColor(0, 0, 0, 77), QPointF(2, -2), 10, 0},
                                                   SoftShadow{QColor(0, 0, 0, 77), QPointF(-2, -2), 10, 0}};
        return all;
    }
    // The two shadows differ only in the side they lean to, so the first one's reach is used for
    // both.
    static qreal reach() { return shadows()[0].reach(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Rounded up just as placeList() does when it sizes this widget, so moving in by r gives
        // back exactly the list's rectangle.
        const qreal r = std::ceil(reach());
        const QRectF list = QRectF(rect()).adjusted(r, r, -r, -r);
        // Only outside the list: its rows are drawn over it anyway, and a
        // translucent list must not show the shadow through.
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRect(list);
        p.setClipPath(outside.subtracted(inside));
        for (const SoftShadow &shadow : shadows())
            shadow.paint(p, list, 0);
    }
};

// The barrier over the whole window that holds the list.
class SelectListOverlay : public QWidget {
public:
    SelectListOverlay(SelectCore *owner, QWidget *root) : QWidget(root), m_owner(owner)
    {
        setObjectName(QStringLiteral("selectOverlay"));
        setGeometry(root->rect());
        // The filter on the root is there for its resizes, since no layout keeps this barrier as
        // large as the root.
        root->installEventFilter(this);
        // Escape closes the list wherever the keyboard focus is.
        qApp->installEventFilter(this);

        // The list's two shadows (black at 30 %, blur 10, up 2 and 2 to either
        // side) are drawn on a layer under it.
        m_shadow = new ListShadow(this);
        m_shadow->setObjectName(QStringLiteral("selectListShadows"));
        m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_box = new QWidget(this);
        m_box->setObjectName(QStringLiteral("selectList"));

        auto *scroll = new QScrollArea(m_box);
        scroll->setObjectName(QStringLiteral("selectScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const auto &items = owner->m_props.items;
        // Each row carries its index, not its item, and pick() looks the item up when the row is
        // tapped.
        for (int i = 0; i < int(items.size()); ++i) {
            column->addWidget(new SelectRow(items[i].label, owner->m_picked == i, i > 0,
                [owner, i] { owner->pick(i); }, content));
        }
        scroll->setWidget(content);
        m_scroll = scroll;
        m_fullHeight = SelectCore::listHeightFor(int(items.size()));
        // Placed at progress 0 before show(), so the list is not seen at another size first.
        // m_fullHeight has to be known by then.
        placeList(0);
        show();
        raise();
    }

    // Runs at every animation step and again when the root is resized. The whole placement is
    // worked out anew each time, so the list follows a field that has moved.
    void placeList(qreal progress)
    {
        m_progress = progress;
        // mapTo() requires the overlay's parent to be an ancestor of the select.
        const QRect anchor(m_owner->mapTo(parentWidget(), QPoint(0, 0)), m_owner->size());
        const int shift = widthTierOf(m_owner) == WidthTier::narrow ? 48 : 58;
        const int width = m_owner->m_props.width;
        // Inside the window: upward or moved in where there is no room below.
        m_placement = placeDropDown(anchor, QPoint(0, shift), QSize(width, m_fullHeight), rect());
        const QRect shown = m_placement.visiblePart(progress);
        m_box->setGeometry(shown);
        const int reach = int(std::ceil(ListShadow::reach()));
        m_shadow->setGeometry(m_box->geometry().adjusted(-reach, -reach, reach, reach));
        // An empty list must not leave a shadow standing by itself.
        m_shadow->setVisible(m_box->height() > 0);
        // m_box shows only the visible part and clips the scroll area, which keeps its full
        // height. With 200 in full and 50 shown, an upward list sits at y = -150 and shows its
        // last 50 px, a downward one sits at 0 and shows its first 50.
        m_shadow->stackUnder(m_box);
        // Grown from the edge next to the field.
        m_scroll->setGeometry(0, m_placement.upward ? shown.height() - m_fullHeight : 0, width, m_fullHeight);
    }
    bool opensUpward() const { return m_placement.upward; }

protected:
    // The barrier covers the field too. A press outside the list stops here, so a press on the
    // field closes the list and does not also reach toggle().
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_box->geometry().contains(event->position().toPoint()))
            dismiss();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, this filter sees the events of every object. The widget
        // test must therefore come before the cast, and the window test keeps Escape in other
        // windows working. Returning true uses up the key; while the list is closing it passes on.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && isClosable() && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window()) {
            dismiss();
            return true;
        }
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            // The stored progress keeps a list that is halfway open at the same stage.
            placeList(m_progress);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Open, not already closing.
    bool isClosable() const { return m_owner && m_owner->m_open && !testAttribute(Qt::WA_TransparentForMouseEvents); }
    // m_open is cleared here directly, as toggle() would do nothing for a disabled select.
    // syncField() then turns the arrow back.
    void dismiss()
    {
        if (!m_owner)
            return;
        m_owner->m_open = false;
        m_owner->hideList();
        m_owner->syncField();
    }

    // Stays valid as long as the overlay does, because the select's destructor deletes the
    // overlay.
    SelectCore *m_owner;
    QWidget *m_box;
    QWidget *m_shadow;
    QScrollArea *m_scroll;
    int m_fullHeight = 0;
    qreal m_progress = 0;
    DropDownPlacement m_placement;
};

SelectCore::SelectCore(Props props, QWidget *parent)
    : KitWidget(parent), m_field(nullptr), m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(400);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The two control points shape the curve, and the last point has to be (1, 1), where an easing
    // curve ends.
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // m_overlay is only ever given a SelectListOverlay, which makes the static cast valid.
        if (auto *overlay = static_cast<SelectListOverlay *>(m_overlay.data()))
            overlay->placeList(v.toReal());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new TextFieldCore({}, this);
    layout->addWidget(m_field);
    setProps(std::move(props));
}

SelectCore::~SelectCore()
{
    // The overlay is a child of the root widget, so it would outlive the select and keep a
    // dangling owner.
    if (m_overlay)
        delete m_overlay.data();
}

void SelectCore::setProps(Props props)
{
    // Other items: the row picked before is not among them.
    const auto sameItems = [](const std::vector<SelectListModel> &a, const std::vector<SelectListModel> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SelectListModel &x, const SelectListModel &y) {
            return x.label == y.label && x.value == y.value;
        });
    };
    if (!sameItems(m_props.items, props.items))
        m_picked.reset();
    m_props = std::move(props);
    // selectedLabel sets just the text of the field. The highlighted row comes from m_picked,
    // which pick() sets.
    m_controller.setText(m_props.selectedLabel.value_or(QString()));
    syncField();
}

void SelectCore::rebuild()
{
    syncField();
    KitWidget::rebuild();
}

// Rebuilds the field's props in full from m_props and m_open, so it has to run after a change to
// either. The text is not among them: it lives in m_controller, which the field gets by pointer.
void SelectCore::syncField()
{
    TextFieldCore::Props p;
    p.label = m_props.label;
    p.suffixIcon = m_open ? QStringLiteral("assets/icons/arrow_up.svg")
                          : QStringLiteral("assets/icons/arrow_down.svg");
    p.controller = &m_controller;
    p.onTap = [this] { toggle(); };
    p.readOnly = true;
    p.active = m_open;
    p.enabled = m_props.enabled;
    p.isPassword = false;
    p.width = m_props.width;
    p.mouseCursor = Qt::PointingHandCursor;
    // Enabled first: the field picks its colours from whether it is enabled,
    // which it is not while this select is still disabled.
    setEnabled(m_props.enabled);
    m_field->setProps(std::move(p));
    // Read after the field has its new props, so the select takes the size that goes with them.
    setFixedSize(m_field->sizeHint());
}

QSize SelectCore::sizeHint() const { return m_field->sizeHint(); }

// Null without an overlay, but still the list while it is closing.
QWidget *SelectCore::listWidget() const
{
    return m_overlay ? m_overlay->findChild<QWidget *>(QStringLiteral("selectList")) : nullptr;
}

int SelectCore::listHeightFor(int count)
{
    // Three items give 150 px; six are held at 4 rows, 200 px, and the rest is reached by
    // scrolling.
    return count > kVisibleRows ? kVisibleRows * kRowHeight : count * kRowHeight;
}

void SelectCore::toggle()
{
    if (!m_props.enabled)
        return;
    // Nothing to choose: no list, and no barrier over the window.
    if (!m_open && m_props.items.empty())
        return;
    m_open = !m_open;
    syncField();
    if (m_open)
        showList();
    else
        hideList();
}

void SelectCore::showList()
{
    if (m_overlay) {
        // Still closing: drop it at once.
        m_animation->stop();
        delete m_overlay.data();
        return;
    }
    QWidget *root = overlayRootOf(this);
    if (!root)
        return;
    m_overlay = new SelectListOverlay(this, root);
    // hideList() leaves the direction set to backward, so it is set again for each opening.
    m_animation->setDirection(QAbstractAnimation::Forward);
    m_animation->start();
}

void SelectCore::hideList()
{
    if (!m_overlay)
        return;
    // The finished handler holds its own guarded pointer to the overlay, which becomes null if the
    // root widget goes first.
    QPointer<QWidget> overlay = m_overlay;
    // Closing: the next click goes to what is under the list.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->stop();
    // Started backward, the animation runs from 1 down to 0 through the same placeList() calls.
    m_animation->setDirection(QAbstractAnimation::Backward);
    // Drops the handler of an earlier close that never got to finish, so just one is waiting.
    disconnect(m_animation, &QVariantAnimation::finished, this, nullptr);
    connect(m_animation, &QVariantAnimation::finished, this, [this, overlay] {
        disconnect(m_animation, &QVariantAnimation::finished, this, nullptr);
        if (overlay) {
            delete overlay.data();
        }
    }, Qt::SingleShotConnection);
    m_animation->start();
}

void SelectCore::pick(int index)
{
    // The index dates from when the list was built and the items may have been replaced since, so
    // it is checked against the present ones.
    if (index < 0 || index >= int(m_props.items.size()))
        return;
    // A copy, because the callback below may call setProps() and replace the items.
    const SelectListModel item = m_props.items[index];
    QPointer<SelectCore> self(this);
    if (auto onChanged = m_props.onChanged)
        onChanged(item.value);
    // The callback may also have deleted this select, and then no member may be touched.
    if (!self)
        return;
    // Text and picked row are set after the callback, so they win over what a setProps() made
    // inside it has left there.
    m_controller.setText(item.label);
    m_picked = index;
    m_open = false;
    syncField();
    hideList();
}
