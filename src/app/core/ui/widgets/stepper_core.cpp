/*
 * Draws two step markers with labels and a line between them, and turns clicks into calls of
 * onTap. New props go through rebuild, which sets looks, fonts, colours and sizes and then calls
 * layoutSteps; a resize only repeats the layout. The markers and labels are child widgets, the
 * line is painted by the parent from the markers' positions, and two hit areas lie on top to take
 * the mouse.
 */
#include "app/core/ui/widgets/stepper_core.h"

#include "app/core/ui/widgets/ink_role.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// One round marker: an icon or a digit in a ring.
class StepperCore::Marker : public QWidget {
public:
    using QWidget::QWidget;
    QColor fill, border, glyph;
    QString icon; // svg, or empty for the digit
    QString digit;

    // Works out the colours and icon once, so that painting needs no design. The glyph shares the
    // ring's colour except on the current marker, where it is white. An empty icon makes
    // paintEvent draw the digit.
    void setLook(StepMarker look, const QString &number, const AppDesign &d)
    {
        const bool current = look == StepMarker::current;
        const bool lit = look != StepMarker::idle;
        fill = current ? d.primary : d.surface;
        border = lit ? d.primary : d.divider;
        glyph = current ? QColor(Qt::white) : border;
        icon = current                     ? QStringLiteral("assets/icons/pencil.svg")
               : look == StepMarker::done ? QStringLiteral("assets/icons/check.svg")
                                           : QString();
        digit = number;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 2));
        p.setBrush(fill);
        // The pen is centred on the outline, so half of its 2 px falls outside; the inset of 1
        // keeps the ring within the widget. A marker of 30 gets an ellipse of 28 and a ring 30
        // across.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (!icon.isEmpty()) {
            // 28% off each side leaves 44% for the icon: 11 px in a marker of 25.
            const QRectF inner = QRectF(rect()).adjusted(width() * 0.28, height() * 0.28, -width() * 0.28,
                                                         -height() * 0.28);
            SvgIcon::paint(&p, inner, icon, glyph);
            return;
        }
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(qRound(height() * 0.5));
        p.setFont(f);
        p.setPen(glyph);
        p.drawText(rect(), Qt::AlignCenter, digit);
    }
};

// A transparent area over a marker and its label that takes the taps.
class StepperCore::HitArea : public QWidget {
public:
    HitArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so this check lets a press be cancelled by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The hit areas capture only the index and call tap, which reads the props at that moment, so
// setProps needs no rewiring. rebuild comes last because it uses all six children.
StepperCore::StepperCore(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_first(new Marker(this)), m_second(new Marker(this)),
      m_firstLabel(new QLabel(this)), m_secondLabel(new QLabel(this)),
      m_firstHit(new HitArea([this] { tap(0); }, this)), m_secondHit(new HitArea([this] { tap(1); }, this))
{
    m_firstHit->setObjectName(QStringLiteral("firstStep"));
    m_secondHit->setObjectName(QStringLiteral("secondStep"));
    rebuild();
}

void StepperCore::setProps(Props props)
{
    m_props = std::move(props);
    rebuild();
}

QWidget *StepperCore::firstStep() const { return m_firstHit; }
QWidget *StepperCore::secondStep() const { return m_secondHit; }

int StepperCore::markerSize() const { return tier() == WidthTier::narrow ? 25 : 30; }

void StepperCore::tap(int index)
{
    const Step &step = index == 0 ? m_props.first : m_props.second;
    if (step.clickable && m_props.onTap)
        m_props.onTap(index);
}

void StepperCore::rebuild()
{
    const AppDesign &d = design();
    m_first->setLook(m_props.first.marker, QStringLiteral("1"), d);
    m_second->setLook(m_props.second.marker, QStringLiteral("2"), d);

    const TextStyle style = fromMedium() ? d.p1({}, 700) : d.p2({}, 700);
    for (auto [label, step] : {std::pair{m_firstLabel, &m_props.first}, std::pair{m_secondLabel, &m_props.second}}) {
        // The alignment depends on the text alone, so both stay untouched while the text is the
        // same.
        if (label->text() != step->label) {
            label->setText(step->label);
            // The lines of a longer label centre under each other; a single
            // line fills its box exactly and stays where the box puts it.
            label->setAlignment(step->label.contains(QLatin1Char('\n')) ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft | Qt::AlignVCenter);
        }
        label->setFont(style.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, step->labelHighlighted ? d.primary : d.divider);
        label->setPalette(pal);
        setInkRole(label, step->labelHighlighted ? InkRole::readable : InkRole::inactive);
        label->adjustSize();
    }
    m_firstHit->setCursor(m_props.first.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_secondHit->setCursor(m_props.second.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const int marker = markerSize();
    // The markers get their size before layoutSteps runs, as it reads the width back from the
    // first one.
    m_first->setFixedSize(marker, marker);
    m_second->setFixedSize(marker, marker);
    // Room for the marker, the gap of 8 that layoutSteps also uses, and the taller label: 30 + 8 +
    // 20 gives 58.
    setMinimumHeight(marker + 8 + qMax(m_firstLabel->sizeHint().height(), m_secondLabel->sizeHint().height()));
    layoutSteps();
    update();
    KitWidget::rebuild();
}

void StepperCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutSteps();
}

void StepperCore::layoutSteps()
{
    const int marker = m_first->width();
    const int labelTop = marker + 8;
    const int firstWidth = m_firstLabel->sizeHint().width();
    const int secondWidth = m_secondLabel->sizeHint().width();
    // Each marker is centred over its label. In a width of 300, a first label of 80 puts its
    // marker of 30 at 40 - 15 = 25, and a second label of 60 puts its own at 300 - 30 - 15 = 255.
    m_first->move(firstWidth / 2 - marker / 2, 0);
    m_second->move(width() - secondWidth / 2 - marker / 2, 0);
    m_firstLabel->setGeometry(0, labelTop, firstWidth, m_firstLabel->sizeHint().height());
    m_secondLabel->setGeometry(width() - secondWidth, labelTop, secondWidth, m_secondLabel->sizeHint().height());
    m_firstHit->setGeometry(0, 0, firstWidth, height());
    m_secondHit->setGeometry(width() - secondWidth, 0, secondWidth, height());
    // The hit areas must stay above the markers and labels, or those would be the widgets under
    // the pointer.
    m_firstHit->raise();
    m_secondHit->raise();
}

void StepperCore::paintEvent(QPaintEvent *)
{
    const int marker = m_first->width();
    // The line keeps 8 px clear of both markers. With markers of 30 at 25 and 255, right() is 54,
    // so it runs from 62 to 247.
    const int x0 = m_first->geometry().right() + 8;
    const int x1 = m_second->geometry().left() - 8;
    // Markers too close together leave no room for a line.
    if (x1 <= x0)
        return;
    QPainter p(this);
    const AppDesign &d = design();
    p.fillRect(QRect(x0, marker / 2 - 1, x1 - x0, 2), m_props.lineHighlighted ? d.primary : d.divider);
}

void StepperCore::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
