/*
 * Shows a box and a wrapping label in one row and eases the box between looks. setProps() starts
 * the tick's fade when the value changes, then rebuild() compares the wanted size and border with
 * the shown ones and starts the box animation if they differ. Both animations just write the
 * m_shown… and m_tickOpacity fields and ask for a repaint; LabelledBox reads those fields back
 * from its owner when it paints. A click only reports the wish for a new value, and the caller
 * answers with setProps().
 */
#include "app/core/ui/controls/checkbox_with_label_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

class LabelledBox : public QWidget {
public:
    explicit LabelledBox(CheckboxWithLabelCore *owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = DesignSystem::of(this);
        const qreal box = m_owner->shownBoxSize();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The widget can be larger than the box while the size changes, so the box is centred in
        // it.
        const QRectF r((width() - box) / 2.0, (height() - box) / 2.0, box, box);
        p.setPen(QPen(m_owner->shownBorderColor(), 2));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        if (m_owner->m_tickOpacity > 0) {
            const int tick = widthTierOf(this) == WidthTier::wide ? 20 : 12;
            p.setOpacity(m_owner->m_tickOpacity);
            SvgIcon::paint(&p, QRectF(r.center().x() - tick / 2.0, r.center().y() - tick / 2.0, tick, tick),
                QStringLiteral("assets/icons/check_rounded.svg"),
                m_owner->isEnabled() ? d.primary : d.disabled);
        }
    }

private:
    CheckboxWithLabelCore *m_owner;
};

CheckboxWithLabelCore::CheckboxWithLabelCore(Props props, QWidget *parent)
    : KitWidget(parent), m_fade(new QVariantAnimation(this)), m_boxAnimation(new QVariantAnimation(this))
{
    m_boxAnimation->setObjectName(QStringLiteral("checkboxBoxAnimation"));
    m_fade->setObjectName(QStringLiteral("checkboxTickFade"));
    m_boxAnimation->setDuration(250);
    m_boxAnimation->setStartValue(0.0);
    m_boxAnimation->setEndValue(1.0);
    // Size and colour are blended from where they stood at the start towards targets read anew at
    // each step. Going from 20 to 25, the box is 22 at t = 0.4.
    connect(m_boxAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const qreal t = v.toReal();
        const QColor to = borderColor();
        m_shownBox = m_boxFrom + (boxSize() - m_boxFrom) * t;
        m_shownBorder = QColor::fromRgbF(m_borderFrom.redF() + (to.redF() - m_borderFrom.redF()) * t,
                                         m_borderFrom.greenF() + (to.greenF() - m_borderFrom.greenF()) * t,
                                         m_borderFrom.blueF() + (to.blueF() - m_borderFrom.blueF()) * t,
                                         m_borderFrom.alphaF() + (to.alphaF() - m_borderFrom.alphaF()) * t);
        m_box->update();
    });
    connect(m_boxAnimation, &QVariantAnimation::finished, this, [this] {
        // Lands on the exact targets, so that rebuild() finds no difference left to animate, and
        // gives up the extra room kept during the change.
        m_shownBox = boxSize();
        m_shownBorder = borderColor();
        m_box->setFixedSize(boxSize(), boxSize());
        m_box->update();
    });
    m_box = new LabelledBox(this);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    // Clicks on the label land on this widget, and LabelledBox handles none itself, so the whole
    // row acts as one target.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    m_fade->setDuration(250);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_tickOpacity = v.toReal();
        m_box->update();
    });
    // Opacity and value are set ahead of setProps(), which then sees no change: a box created
    // ticked shows its tick at once instead of fading it in.
    m_tickOpacity = props.value ? 1.0 : 0.0;
    m_props.value = props.value;
    setProps(std::move(props));
}

void CheckboxWithLabelCore::setProps(Props props)
{
    const bool changed = props.value != m_props.value;
    m_props = std::move(props);
    if (changed) {
        m_fade->stop();
        // Starts from the opacity drawn now, so a value flipped back in the middle of a fade turns
        // round without a jump.
        m_fade->setStartValue(m_tickOpacity);
        m_fade->setEndValue(m_props.value ? 1.0 : 0.0);
        m_fade->start();
    }
    setEnabled(m_props.enabled);
    setCursor(m_props.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_label->setText(m_props.label);
    setAccessibleName(m_props.label);
    rebuild();
}

int CheckboxWithLabelCore::boxSize() const { return tier() == WidthTier::wide ? 25 : 20; }

QColor CheckboxWithLabelCore::borderColor() const
{
    const AppDesign &d = design();
    // Being disabled outranks the value here, so a ticked box also gets the disabled colour.
    if (!m_props.enabled)
        return d.disabled;
    return m_props.value ? d.primary : d.outline;
}

bool CheckboxWithLabelCore::isBoxAnimating() const
{
    return m_boxAnimation->state() == QAbstractAnimation::Running;
}

void CheckboxWithLabelCore::rebuild()
{
    const AppDesign &d = design();
    const qreal size = boxSize();
    const QColor border = borderColor();
    if (m_shownBox <= 0 || !isVisible()) {
        // Nothing drawn yet: the box stands at once.
        m_boxAnimation->stop();
        m_shownBox = size;
        m_shownBorder = border;
    } else if (!qFuzzyCompare(m_shownBox, size) || m_shownBorder != border) {
        // A change in the middle of a run starts over from what is shown at that moment.
        m_boxFrom = m_shownBox;
        m_borderFrom = m_shownBorder;
        m_boxAnimation->stop();
        m_boxAnimation->start();
    }
    // Room for the larger of the two sizes while it changes.
    const int room = int(std::ceil(qMax(size, m_shownBox)));
    // From 25 to 20 the widget stays at 25 until the finished handler cuts it down; from 20 to 25
    // it has its 25 from the start.
    m_box->setFixedSize(room, room);
    const TextStyle style = fromMedium() ? d.p1() : d.p2();
    m_label->setFont(style.font(font()));
    QPalette pal = m_label->palette();
    const QColor color = m_props.enabled ? m_props.labelColor.value_or(d.text) : d.disabled;
    // All three groups get the colour, because a disabled label would otherwise draw with the
    // palette's own Disabled text colour.
    pal.setColor(QPalette::Active, QPalette::WindowText, color);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, color);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, color);
    m_label->setPalette(pal);
    m_box->update();
    KitWidget::rebuild();
}

void CheckboxWithLabelCore::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CheckboxWithLabelCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_props.enabled && m_props.onChanged) {
        // m_props.value is left alone here. The callback runs from a copy, as it may well call
        // setProps() and replace the stored one.
        auto onChanged = m_props.onChanged;
        onChanged(!m_props.value);
    }
}
