/*
 * Paints a whole month picker by hand and finds what was clicked by geometry, with no child
 * widgets. The rect methods give the place of each arrow, button and day, and both paintEvent()
 * and mouseReleaseEvent() use them, so drawing and clicking cannot drift apart. State is the
 * chosen day and the first day of the shown month; select() and showMonth() change them and refuse
 * what lies outside m_first to m_last. finish() hands the result to the dialog route that holds
 * the picker.
 */
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/picker_card.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The layout is stacked from the top, each constant building on the one before: month row at 128,
// weekdays at 168, grid at 200, actions at 448, total height 508. The grid's left edge is (328 -
// 280) / 2 = 24.
constexpr int kWidth = 328;
constexpr int kHeaderHeight = 120;
constexpr int kMonthRowTop = kHeaderHeight + 8;
constexpr int kMonthRowHeight = 40;
constexpr int kWeekdayTop = kMonthRowTop + kMonthRowHeight;
constexpr int kCell = 40;
constexpr int kGridLeft = (kWidth - 7 * kCell) / 2;
constexpr int kGridTop = kWeekdayTop + 32;
// Six rows are reserved because a 31-day month that begins on a Saturday needs 6 + 31 = 37 cells,
// more than five rows hold.
constexpr int kActionsTop = kGridTop + 6 * kCell + 8;
constexpr int kHeight = kActionsTop + 52 + 8;

// A fixed locale keeps day and month names in Portuguese whatever the system language, in line
// with the fixed texts of the dialog.
const QLocale &ptBR()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}
} // namespace

DatePickerCore::DatePickerCore(QDate initial, QDate first, QDate last, QWidget *parent, Today today)
    : KitWidget(parent), m_first(first), m_last(last), m_today(std::move(today))
{
    // An invalid initial date falls back to today, and either is then pulled into the range.
    // qBound() needs first to be no later than last.
    m_selected = qBound(first, initial.isValid() ? initial : m_today(), last);
    m_month = QDate(m_selected.year(), m_selected.month(), 1);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
}

DialogRoute *DatePickerCore::show(const QWidget *context, QDate initial, QDate first, QDate last, Today today)
{
    return showDialog(context, new DatePickerCore(initial, first, last, nullptr, std::move(today)),
        {.barrierColor = Qt::transparent});
}

QSize DatePickerCore::sizeHint() const { return {kWidth, kHeight}; }

void DatePickerCore::select(QDate date)
{
    // Days outside the range are drawn and can be clicked, so this is where they are turned down.
    // The shown month does not follow the selection.
    if (!date.isValid() || date < m_first || date > m_last)
        return;
    m_selected = date;
    update();
}

void DatePickerCore::showMonth(QDate day)
{
    const QDate month(day.year(), day.month(), 1);
    // A month may be shown if at least one of its days is in range. With a first date of 10 March,
    // March passes since it ends on the 31st, while February ends too early.
    if (month.addMonths(1).addDays(-1) < m_first || month > m_last)
        return;
    m_month = month;
    update();
}

QRectF DatePickerCore::dayRect(QDate date) const
{
    if (date.year() != m_month.year() || date.month() != m_month.month())
        return {};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so % 7 turns Sunday into 0. In a month
    // starting on a Wednesday, lead is 3 and the 15th has index 17: column 3, row 2, at x = 144, y
    // = 280.
    const int lead = m_month.dayOfWeek() % 7; // Sunday first
    const int index = lead + date.day() - 1;
    return QRectF(kGridLeft + (index % 7) * kCell, kGridTop + (index / 7) * kCell, kCell, kCell);
}

QRectF DatePickerCore::previousRect() const { return QRectF(kWidth - 12 - 2 * 40, kMonthRowTop, 40, 40); }
QRectF DatePickerCore::nextRect() const { return QRectF(kWidth - 12 - 40, kMonthRowTop, 40, 40); }
// The buttons are laid out from the right edge: OK spans 252 to 316 and Cancelar 148 to 244.
QRectF DatePickerCore::okRect() const { return QRectF(kWidth - 12 - 64, kActionsTop + 8, 64, 36); }
QRectF DatePickerCore::cancelRect() const { return QRectF(okRect().left() - 8 - 96, kActionsTop + 8, 96, 36); }

void DatePickerCore::paintEvent(QPaintEvent *)
{
    const AppTheme::PickerTheme &t = theme().datePicker;
    QPainter p(this);
    paintPickerCard(p, rect(), t);

    // Header: the help text and the chosen date.
    p.setFont(t.headerHelp.font(font()));
    p.setPen(t.headerHelp.color);
    p.drawText(QRectF(24, 16, kWidth - 48, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Selecione a data"));
    TextStyle headline = t.headerHeadline.withSize(32);
    p.setFont(headline.font(font()));
    p.setPen(t.headerForeground);
    p.drawText(QRectF(24, 48, kWidth - 48, 56), Qt::AlignLeft | Qt::AlignVCenter,
        ptBR().toString(m_selected, QStringLiteral("ddd, d 'de' MMM")));
    p.setPen(QPen(t.divider, 1));
    // The half pixel centres the 1 px line on a pixel row, which keeps it sharp under
    // antialiasing.
    p.drawLine(QPointF(0, kHeaderHeight + 0.5), QPointF(kWidth, kHeaderHeight + 0.5));

    // Month row with the arrows.
    p.setFont(t.day.withWeight(700).font(font()));
    p.setPen(t.day.color);
    p.drawText(QRectF(24, kMonthRowTop, 180, kMonthRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
        ptBR().toString(m_month, QStringLiteral("MMMM 'de' yyyy")));
    // m_month is a first day, so it is later than m_first only if m_first lies in an earlier
    // month. A dimmed arrow still takes clicks, and showMonth() ignores them.
    const bool hasPrevious = m_month > m_first;
    const bool hasNext = m_month.addMonths(1) <= m_last;
    QColor arrowOff = t.day.color;
    arrowOff.setAlphaF(0.3);
    SvgIcon::paint(&p, previousRect().adjusted(10, 10, -10, -10), QStringLiteral("assets/icons/chevron_left.svg"),
        hasPrevious ? t.day.color : arrowOff);
    SvgIcon::paint(&p, nextRect().adjusted(10, 10, -10, -10), QStringLiteral("assets/icons/chevron_right.svg"),
        hasNext ? t.day.color : arrowOff);

    // Weekday labels, Sunday first.
    p.setFont(t.weekday.font(font()));
    p.setPen(t.weekday.color);
    // The order has to match the Sunday-first columns of dayRect().
    const QString initials = QStringLiteral("DSTQQSS");
    for (int i = 0; i < 7; ++i)
        p.drawText(QRectF(kGridLeft + i * kCell, kWeekdayTop, kCell, 32), Qt::AlignCenter, initials.mid(i, 1));

    // Days.
    const QDate today = m_today();
    p.setFont(t.day.font(font()));
    for (QDate d = m_month; d.month() == m_month.month(); d = d.addDays(1)) {
        const QRectF cell = dayRect(d).adjusted(2, 2, -2, -2);
        const bool inRange = d >= m_first && d <= m_last;
        QColor ink = t.day.color;
        // Tested before today, so today gets the filled circle once it is chosen.
        if (d == m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(t.todayForeground);
            p.drawEllipse(cell);
            ink = Qt::white;
        } else if (d == today) {
            p.setBrush(t.todayBackground);
            p.setPen(QPen(t.todayForeground, 1));
            p.drawEllipse(cell);
            ink = t.todayForeground;
        }
        if (!inRange)
            ink.setAlphaF(0.38);
        // The circles leave their own pen behind, or none at all, so it is set again before the
        // number.
        p.setPen(ink);
        p.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
    }

    TextStyle button = t.day.withWeight(500).withSize(14);
    p.setFont(button.font(font()));
    p.setPen(t.buttonText);
    p.drawText(cancelRect(), Qt::AlignCenter, QStringLiteral("Cancelar"));
    p.drawText(okRect(), Qt::AlignCenter, QStringLiteral("OK"));
}

void DatePickerCore::mousePressEvent(QMouseEvent *event) { event->accept(); }

void DatePickerCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (previousRect().contains(at)) {
        showMonth(m_month.addMonths(-1));
    } else if (nextRect().contains(at)) {
        showMonth(m_month.addMonths(1));
    } else if (okRect().contains(at)) {
        finish(true);
    } else if (cancelRect().contains(at)) {
        finish(false);
    } else {
        // Neighbouring cells share their edges and contains() counts an edge as inside, so the
        // loop stops at the first match.
        for (QDate d = m_month; d.month() == m_month.month(); d = d.addDays(1)) {
            if (dayRect(d).contains(at)) {
                select(d);
                break;
            }
        }
    }
}

void DatePickerCore::finish(bool ok)
{
    // An invalid QVariant tells the caller that nothing was chosen. Outside a dialog route the
    // call does nothing.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close(ok ? QVariant(m_selected) : QVariant());
}
