/*
 * Offers the seven weekdays in a row and turns the chosen one into the next date that falls on it.
 * The selection is an index from 0 for Sunday to 6 for Saturday, whereas Qt numbers days from 1
 * for Monday to 7 for Sunday, so the constructor and result convert between the two. Clicking a
 * day only moves the selection and repaints; OK or Cancel closes the dialog route through finish.
 */
#include "app/core/ui/controls/weekday_picker_core.h"

#include "app/core/ui/popups/dialog_host.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPickerWidth = 287;
constexpr int kHeaderHeight = 16 + 18 + 16 + 40 + 12;
// The extra pixel is the divider's row: the header ends at 102, the day row starts at 103 and the
// actions at 159.
constexpr int kDayRowTop = kHeaderHeight + 1;
constexpr int kDayRowHeight = 12 + 32 + 12;
constexpr int kPickerActionsTop = kDayRowTop + kDayRowHeight;
constexpr int kActionsHeight = 16 + 36 + 16;
constexpr int kPickerHeight = kPickerActionsTop + kActionsHeight;

TextStyle plain(qreal size, QColor color)
{
    TextStyle s;
    s.family = AppDesign::kFontFamily;
    s.size = size;
    s.weight = 400;
    s.color = color;
    return s;
}
} // namespace

// The order must follow the selection index, which looks up the heading, the day labels and the
// name in the result.
const QStringList &WeekdayPickerCore::weekdayNames()
{
    static const QStringList names{QStringLiteral("Domingo"), QStringLiteral("Segunda-feira"),
        QStringLiteral("Terça-feira"), QStringLiteral("Quarta-feira"), QStringLiteral("Quinta-feira"),
        QStringLiteral("Sexta-feira"), QStringLiteral("Sábado")};
    return names;
}

WeekdayPickerCore::WeekdayPickerCore(std::optional<int> initialWeekday, QWidget *parent, Clock clock)
    : KitWidget(parent), m_clock(std::move(clock))
{
    // The clock is called even when a weekday is given, because the argument of value_or is
    // evaluated first.
    const int weekday = initialWeekday.value_or(m_clock().date().dayOfWeek());
    // Qt's 7 becomes 0 for Sunday; other values are clamped, so 9 gives 6 and -2 gives 0.
    m_selected = weekday == 7 ? 0 : qBound(0, weekday, 6);
    setFixedSize(kPickerWidth, kPickerHeight);
    setFocusPolicy(Qt::StrongFocus);
}

DialogRoute *WeekdayPickerCore::show(const QWidget *context, std::optional<int> initialWeekday, Clock clock)
{
    return showDialog(context, new WeekdayPickerCore(initialWeekday, nullptr, std::move(clock)));
}

QSize WeekdayPickerCore::sizeHint() const { return {kPickerWidth, kPickerHeight}; }

void WeekdayPickerCore::select(int index)
{
    // Keeps m_selected a valid index for weekdayNames().at().
    if (index < 0 || index > 6)
        return;
    m_selected = index;
    update();
}

QVariantMap WeekdayPickerCore::result() const
{
    // Read on confirming, not on opening, so the date counts from the moment of the choice.
    const QDateTime now = m_clock();
    const int target = m_selected == 0 ? 7 : m_selected;
    // Counts forward by 0 to 6 days, and today's weekday gives today. On a Wednesday (3), Monday
    // gives 1 - 3 = -2, then 5, and Sunday gives 7 - 3 = 4.
    int days = target - now.date().dayOfWeek();
    if (days < 0)
        days += 7;
    // Calendar days: the time of day stays the same across a clock change.
    return {{QStringLiteral("date"), now.addDays(days)},
        {QStringLiteral("weekday"), weekdayNames().at(m_selected)}};
}

QRectF WeekdayPickerCore::dayRect(int index) const
{
    const qreal inner = kPickerWidth - 24;
    // Shares what the seven circles leave over: (263 - 224) / 6 = 6.5. The last circle then ends
    // at 275, 12 from the right edge like the first from the left.
    const qreal gap = (inner - 7 * 32) / 6.0;
    return QRectF(12 + index * (32 + gap), kDayRowTop + 12, 32, 32);
}

QRectF WeekdayPickerCore::okRect() const { return QRectF(kPickerWidth - 4 - 56, kPickerActionsTop + 16, 56, 36); }

QRectF WeekdayPickerCore::cancelRect() const
{
    return QRectF(okRect().left() - 4 - 96, kPickerActionsTop + 16, 96, 36);
}

void WeekdayPickerCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 28, 28);
    p.fillPath(card, d.background);
    p.setPen(QPen(d.divider, 1));
    p.drawPath(card);

    p.setPen(d.text);
    p.setFont(plain(14, d.text).font(font()));
    p.drawText(QRectF(24, 16, kPickerWidth - 36, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Selecione um dia da semana"));
    p.setFont(plain(32, d.text).font(font()));
    p.drawText(QRectF(24, 16 + 18 + 16, kPickerWidth - 36, 40), Qt::AlignLeft | Qt::AlignVCenter,
        weekdayNames().at(m_selected));

    p.setPen(QPen(d.divider, 1));
    p.drawLine(QPointF(0, kHeaderHeight + 0.5), QPointF(kPickerWidth, kHeaderHeight + 0.5));

    p.setFont(plain(12, d.text).font(font()));
    for (int i = 0; i < 7; ++i) {
        const QRectF r = dayRect(i);
        // The circle is painted first so that the label lies on top of it.
        if (i == m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(d.primary);
            p.drawEllipse(r);
        }
        p.setPen(d.text);
        p.drawText(r, Qt::AlignCenter, weekdayNames().at(i).left(3));
    }

    TextStyle button = plain(14, d.primary);
    button.weight = 500;
    p.setFont(button.font(font()));
    p.setPen(d.primary);
    p.drawText(cancelRect(), Qt::AlignCenter, QStringLiteral("Cancelar"));
    p.drawText(okRect(), Qt::AlignCenter, QStringLiteral("OK"));
}

// Accepting the press keeps it from passing to the parent; the action follows on release.
void WeekdayPickerCore::mousePressEvent(QMouseEvent *event) { event->accept(); }

void WeekdayPickerCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    for (int i = 0; i < 7; ++i) {
        if (dayRect(i).contains(at)) {
            select(i);
            return;
        }
    }
    if (okRect().contains(at))
        finish(true);
    else if (cancelRect().contains(at))
        finish(false);
}

void WeekdayPickerCore::finish(bool ok)
{
    // Cancelling passes an invalid QVariant instead of a map. Without a route around the widget,
    // nothing is closed.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close(ok ? QVariant(result()) : QVariant());
}
