/*
 * Draws a sliding on/off control and animates its thumb. setProps() compares the incoming value
 * with the held one and, if they differ, starts an animation; each of its steps writes m_position
 * and repaints the track, which derives both its colour and the thumb's place from that one
 * number. A left click on the track goes through tap() to the caller's callback, and the held
 * value stays as it is until setProps() is called again.
 */
#include "app/core/ui/controls/switch_core.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
const QColor kTrackOff = QColor::fromRgba(0xFFBCBCBC);
const QColor kTrackOn = QColor::fromRgba(0xFF00B26B);

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // Blends each channel linearly: t = 0 gives a, t = 1 gives b. The easing curve keeps t within
    // that range, so the channels stay valid.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t,
        a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

// The 36 x 20 track with its thumb; the tap area of the switch.
class SwitchTrack : public QWidget {
public:
    explicit SwitchTrack(SwitchCore *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("switchTrack"));
        setFixedSize(36, 24); // 20 of track plus room for the thumb's shadow
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal t = m_owner->m_position;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.45);
        const QRectF track(0, 0, 36, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(mix(kTrackOff, kTrackOn, t));
        p.drawRoundedRect(track, 10, 10);
        // The thumb travels 16, the track's 36 less its own 20: at t = 0.5 its left edge is at 8.
        const QRectF thumb(16 * t, 0, 20, 20);
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawEllipse(thumb.translated(0, 2).adjusted(-1, -1, 1, 1));
        p.setBrush(QColor(0, 0, 0, 31));
        p.drawEllipse(thumb.translated(0, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(thumb);
    }
    // Accepting the left press makes this widget receive the release; other buttons pass on to the
    // parent.
    void mousePressEvent(QMouseEvent *e) override { e->setAccepted(e->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the widget drops the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_owner->tap();
    }

private:
    SwitchCore *m_owner;
};

SwitchCore::SwitchCore(Props props, QWidget *parent)
    : KitWidget(parent), m_controller(new QVariantAnimation(this))
{
    m_track = new SwitchTrack(this);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_track, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1);

    QEasingCurve easeIn(QEasingCurve::BezierSpline);
    easeIn.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    m_controller->setEasingCurve(easeIn);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        m_track->update();
    });
    // Created on: the thumb runs from off to on; created off, it stays.
    m_props.value = false;
    setProps(std::move(props));
}

void SwitchCore::setProps(Props props)
{
    const bool changed = props.value != m_props.value;
    m_props = std::move(props);
    if (changed) {
        const qreal target = m_props.value ? 1.0 : 0.0;
        m_controller->stop();
        m_controller->setStartValue(m_position);
        m_controller->setEndValue(target);
        // Full travel takes 300 ms and a shorter one its share: turned back at 0.25, the thumb
        // needs 75 ms. The minimum of 1 covers a thumb already at its target.
        m_controller->setDuration(qMax(1, qRound(300 * qAbs(target - m_position))));
        m_controller->start();
    }
    // Comes before rebuild(), which picks the label colour from isEnabled().
    setEnabled(m_props.enabled);
    m_label->setText(m_props.label);
    m_label->setVisible(!m_props.label.isEmpty());
    setAccessibleName(m_props.label);
    rebuild();
}

void SwitchCore::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = fromMedium() ? d.p1() : d.p2();
    m_label->setFont(style.font(font()));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, isEnabled() ? d.text : d.disabled);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, d.disabled);
    m_label->setPalette(pal);
    KitWidget::rebuild();
}

void SwitchCore::tap()
{
    // A disabled switch takes no taps.
    if (!isEnabled() || !m_props.onChanged)
        return;
    // Copied first, since the callback may call setProps(), which replaces the function held in
    // m_props while it runs.
    auto onChanged = m_props.onChanged;
    onChanged(!m_props.value);
}
