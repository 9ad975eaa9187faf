/*
 * Lets the user set an hour and a minute on a painted clock face or in two line edits, and closes
 * the surrounding dialog route with the outcome. m_hour and m_minute hold the time for both modes:
 * dragging on the dial writes them at once, while typed text reaches them only through readInput,
 * on leaving input mode or on confirming. Painting and hit testing share the same rectangle and
 * dialPoint helpers, so a change to the layout moves both together. Releasing after an hour drag
 * turns the dial to minutes, and finish is the common way out.
 */
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/picker_card.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int kWidth = 328;
constexpr int kPadLeft = 8 + 16;
constexpr int kHelpTop = 15;
// The vertical layout is a chain in which each top builds on the one above: boxes at 51, dial at
// 159, actions at 435 and a total height of 492. A change to one value shifts what lies below it.
constexpr int kBoxTop = kHelpTop + 36;
constexpr int kBoxHeight = 80;
constexpr int kBoxWidth = 112;
constexpr int kDialTop = kBoxTop + kBoxHeight + 28;
constexpr int kDialSize = 256;
constexpr int kActionsTop = kDialTop + kDialSize + 20;
constexpr int kHeight = kActionsTop + 52 + 5;
// The face has a radius of 128, so a knob of radius 20 centred on the outer ring reaches 124 and
// stays inside it.
constexpr qreal kOuterRadius = 104;
constexpr qreal kInnerRadius = 68;
} // namespace

TimePickerCore::TimePickerCore(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_hourEdit(new QLineEdit(this)), m_minuteEdit(new QLineEdit(this))
{
    // An invalid QTime, which a default Props holds, starts the picker at the current time.
    const QTime initial = m_props.initial.isValid() ? m_props.initial : QTime::currentTime();
    m_hour = initial.hour();
    m_minute = initial.minute();
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    for (QLineEdit *edit : {m_hourEdit, m_minuteEdit}) {
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->setMaxLength(2);
        edit->hide();
    }
    m_hourEdit->setObjectName(QStringLiteral("timeHour"));
    m_minuteEdit->setObjectName(QStringLiteral("timeMinute"));
    // Each validator is a child of its edit and is deleted with it. With a validator set,
    // QLineEdit emits returnPressed only for acceptable text, so Enter in an empty field does not
    // reach finish.
    m_hourEdit->setValidator(new QIntValidator(0, 23, m_hourEdit));
    m_minuteEdit->setValidator(new QIntValidator(0, 59, m_minuteEdit));
    m_hourEdit->setGeometry(hourBox().toRect());
    m_minuteEdit->setGeometry(minuteBox().toRect());
    connect(m_hourEdit, &QLineEdit::returnPressed, this, [this] { finish(true); });
    connect(m_minuteEdit, &QLineEdit::returnPressed, this, [this] { finish(true); });
    rebuild();
}

DialogRoute *TimePickerCore::show(const QWidget *context, Props props)
{
    return showDialog(context, new TimePickerCore(std::move(props)), {.barrierColor = Qt::transparent});
}

QSize TimePickerCore::sizeHint() const { return {kWidth, kHeight}; }

QRectF TimePickerCore::hourBox() const { return QRectF(kPadLeft, kBoxTop, kBoxWidth, kBoxHeight); }
QRectF TimePickerCore::minuteBox() const
{
    // Mirrors the hour box from the right edge: the boxes span 24 to 136 and 192 to 304, which
    // leaves 56 pixels for the colon.
    return QRectF(kWidth - kPadLeft - kBoxWidth, kBoxTop, kBoxWidth, kBoxHeight);
}
QPointF TimePickerCore::dialCenter() const { return QPointF(kWidth / 2.0, kDialTop + kDialSize / 2.0); }
QRectF TimePickerCore::okRect() const { return QRectF(kWidth - 8 - 16 - 56, kActionsTop + 8, 56, 36); }
QRectF TimePickerCore::cancelRect() const { return QRectF(okRect().left() - 8 - 96, kActionsTop + 8, 96, 36); }
QRectF TimePickerCore::modeRect() const { return QRectF(kPadLeft - 4, kActionsTop + 8, 36, 36); }

// Gives the centre of a value's label on the face, also used for the end of the hand; pickOnDial
// is its inverse.
QPointF TimePickerCore::dialPoint(Part part, int value) const
{
    qreal angle;
    qreal radius = kOuterRadius;
    if (part == Part::hour) {
        // Outer ring 0 to 11, inner ring 12 to 23, 0 and 12 at the top.
        angle = (value % 12) * 30.0;
        if (value >= 12)
            radius = kInnerRadius;
    } else {
        angle = value * 6.0;
    }
    // Angles count clockwise from the top, but cosine and sine start at the right, hence the 90
    // degrees taken off. Hour 15 gives 90 degrees, so it lies straight right of the centre on the
    // inner ring, at (232, 287).
    const qreal rad = qDegreesToRadians(angle - 90.0);
    return dialCenter() + QPointF(qCos(rad) * radius, qSin(rad) * radius);
}

// The entryModeSwitch flag bars only the way into input mode; going to the dial is possible
// without it.
void TimePickerCore::setMode(Mode mode)
{
    if (mode == Mode::input && !m_props.entryModeSwitch)
        return;
    // Takes over what was typed before the dial is shown. If the text is no valid time, the result
    // is ignored and the dial shows the last good time.
    if (m_mode == Mode::input && mode == Mode::dial)
        readInput();
    m_mode = mode;
    rebuild();
}

void TimePickerCore::rebuild()
{
    const AppTheme::PickerTheme &t = theme().timePicker;
    const bool input = m_mode == Mode::input;
    for (QLineEdit *edit : {m_hourEdit, m_minuteEdit}) {
        edit->setVisible(input);
        edit->setFont(t.hourMinuteText.font(font()));
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, t.hourMinuteUnselected);
        pal.setColor(QPalette::Text, t.headerForeground);
        pal.setColor(QPalette::Highlight, t.hourMinuteSelected);
        edit->setPalette(pal);
        edit->setAutoFillBackground(true);
    }
    // The edits are refilled from the stored time, padded to two digits, so 7 shows as "07".
    // Selecting the hour lets the first key replace it.
    if (input) {
        m_hourEdit->setText(QStringLiteral("%1").arg(m_hour, 2, 10, QLatin1Char('0')));
        m_minuteEdit->setText(QStringLiteral("%1").arg(m_minute, 2, 10, QLatin1Char('0')));
        m_hourEdit->setFocus();
        m_hourEdit->selectAll();
    }
    update();
}

// Reads both fields before storing either, so a failure leaves the stored hour and minute
// untouched. Empty text fails in toInt.
bool TimePickerCore::readInput()
{
    bool okHour = false;
    bool okMinute = false;
    const int hour = m_hourEdit->text().toInt(&okHour);
    const int minute = m_minuteEdit->text().toInt(&okMinute);
    if (!okHour || !okMinute || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    m_hour = hour;
    m_minute = minute;
    return true;
}

void TimePickerCore::paintEvent(QPaintEvent *)
{
    const AppTheme::PickerTheme &t = theme().timePicker;
    QPainter p(this);
    paintPickerCard(p, rect(), t);

    p.setFont(t.headerHelp.font(font()));
    p.setPen(t.headerHelp.color);
    p.drawText(QRectF(kPadLeft, kHelpTop, kWidth - 2 * kPadLeft, 24), Qt::AlignLeft | Qt::AlignVCenter,
        m_props.helpText);

    // Hour and minute boxes with the colon between them.
    const bool dial = m_mode == Mode::dial;
    const QRectF boxes[] = {hourBox(), minuteBox()};
    const int values[] = {m_hour, m_minute};
    for (int i = 0; i < 2; ++i) {
        // In input mode neither box is marked as selected, and their digits are left to the line
        // edits lying over them.
        const bool selected = dial && (i == 0 ? m_part == Part::hour : m_part == Part::minute);
        QPainterPath box;
        box.addRoundedRect(boxes[i], 8, 8);
        p.fillPath(box, selected ? t.hourMinuteSelected : t.hourMinuteUnselected);
        if (dial) {
            p.setFont(t.hourMinuteText.font(font()));
            p.setPen(selected ? QColor(Qt::white) : t.headerForeground);
            p.drawText(boxes[i], Qt::AlignCenter, QStringLiteral("%1").arg(values[i], 2, 10, QLatin1Char('0')));
        }
    }
    p.setFont(t.hourMinuteText.font(font()));
    p.setPen(t.headerForeground);
    p.drawText(QRectF(hourBox().right(), kBoxTop, minuteBox().left() - hourBox().right(), kBoxHeight),
        Qt::AlignCenter, QStringLiteral(":"));

    if (dial) {
        const QRectF face(dialCenter().x() - kDialSize / 2.0, kDialTop, kDialSize, kDialSize);
        p.setPen(Qt::NoPen);
        p.setBrush(t.dialBackground);
        p.drawEllipse(face);
        // The hand is drawn before the labels so that the number under the knob stays readable. A
        // minute such as 37 has no label, and the hand then points between 35 and 40.
        const QPointF hand = dialPoint(m_part, m_part == Part::hour ? m_hour : m_minute);
        p.setPen(QPen(t.dialHand, 2));
        p.drawLine(dialCenter(), hand);
        p.setPen(Qt::NoPen);
        p.setBrush(t.dialHand);
        p.drawEllipse(dialCenter(), 4, 4);
        p.drawEllipse(hand, 20, 20);

        p.setPen(t.dialText.color);
        if (m_part == Part::hour) {
            for (int h = 0; h < 24; ++h) {
                // Hours from 12 sit on the tighter inner ring and get the smaller text.
                TextStyle s = h < 12 ? t.dialText : t.dialText.withSize(15);
                p.setFont(s.font(font()));
                const QPointF at = dialPoint(Part::hour, h);
                p.drawText(QRectF(at.x() - 20, at.y() - 20, 40, 40), Qt::AlignCenter,
                    QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
            }
        } else {
            p.setFont(t.dialText.font(font()));
            for (int m = 0; m < 60; m += 5) {
                const QPointF at = dialPoint(Part::minute, m);
                p.drawText(QRectF(at.x() - 20, at.y() - 20, 40, 40), Qt::AlignCenter,
                    QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            }
        }
    }

    if (m_props.entryModeSwitch) {
        SvgIcon::paint(&p, modeRect().adjusted(6, 6, -6, -6),
            dial ? QStringLiteral("assets/icons/keyboard.svg") : QStringLiteral("assets/icons/clock.svg"),
            t.entryModeIcon);
    }
    TextStyle button = t.dialText.withSize(14).withWeight(500);
    p.setFont(button.font(font()));
    p.setPen(t.buttonText);
    p.drawText(cancelRect(), Qt::AlignCenter, m_props.cancelText);
    p.drawText(okRect(), Qt::AlignCenter, m_props.confirmText);
}

void TimePickerCore::pickOnDial(const QPointF &at)
{
    const QPointF d = at - dialCenter();
    const qreal distance = qSqrt(d.x() * d.x() + d.y() * d.y());
    // atan2 returns 0 for a point to the right, so adding 90 moves the zero to the top. The sum
    // runs from -90 to 270, and the upper left quarter, being negative, is lifted by a full turn.
    qreal angle = qRadiansToDegrees(qAtan2(d.y(), d.x())) + 90.0;
    if (angle < 0)
        angle += 360.0;
    if (m_part == Part::hour) {
        // Rounding picks the nearest hour, and the modulo folds the last half step back to the
        // top: 350 degrees rounds to 12 and becomes 0.
        int h = qRound(angle / 30.0) % 12;
        // The border between the rings is halfway, at 86. A point 68 to the right of the centre
        // gives 3, then 15.
        if (distance < (kOuterRadius + kInnerRadius) / 2.0)
            h += 12;
        m_hour = h;
    } else {
        m_minute = qRound(angle / 6.0) % 60;
    }
    update();
}

void TimePickerCore::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_mode != Mode::dial)
        return;
    const QPointF d = event->position() - dialCenter();
    // A drag has to begin on the round face, but later moves may leave it, since pickOnDial needs
    // only the direction and the ring.
    if (qSqrt(d.x() * d.x() + d.y() * d.y()) <= kDialSize / 2.0) {
        m_dragging = true;
        pickOnDial(event->position());
    }
}

void TimePickerCore::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        pickOnDial(event->position());
}

void TimePickerCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // The release that ends a drag is used up here, so letting go over a button or box does not
    // also press it.
    if (m_dragging) {
        m_dragging = false;
        // An hour picked moves on to the minutes.
        if (m_part == Part::hour)
            setPart(Part::minute);
        return;
    }
    if (okRect().contains(at))
        finish(true);
    else if (cancelRect().contains(at))
        finish(false);
    else if (m_props.entryModeSwitch && modeRect().contains(at))
        setMode(m_mode == Mode::dial ? Mode::input : Mode::dial);
    else if (m_mode == Mode::dial && hourBox().contains(at))
        setPart(Part::hour);
    else if (m_mode == Mode::dial && minuteBox().contains(at))
        setPart(Part::minute);
}

void TimePickerCore::finish(bool ok)
{
    // In dial mode the stored time is already current, so only typed text has to be read before
    // closing.
    if (ok && m_mode == Mode::input && !readInput()) {
        // A typed time out of range stays open for correction.
        (m_hourEdit->hasAcceptableInput() ? m_minuteEdit : m_hourEdit)->setFocus();
        return;
    }
    // Cancelling closes with an invalid QVariant, which tells it apart from a chosen time. Outside
    // a dialog route nothing happens.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close(ok ? QVariant(time()) : QVariant());
}
