/*
 * Fills a pair of date fields and lets the date picker change them. openPicker() shows the picker
 * at the date remembered for the chosen side. When its route finishes with a date, the field's
 * text, the remembered date and the owner's callback follow in that order.
 */
#include "app/core/ui/table/filter_calendar_widget.h"

#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/table/filter_field_mask.h"

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

TextInputFormatter FilterCalendarWidget::dateMask()
{
    // Each pair holds the lowest and highest character for one position, slashes included, so the
    // 10 pairs must match the 10 characters of the pattern.
    return filterFieldMask(QStringLiteral("##/##/####"),
        {{'0', '3'}, {'0', '9'}, {'/', '/'}, {'0', '1'}, {'0', '9'}, {'/', '/'}, {'2', '2'}, {'0', '9'}, {'0', '9'},
            {'0', '9'}});
}

FilterCalendarWidget::FilterCalendarWidget(Props props, QWidget *parent)
    : FilterFieldPair({.startLabel = QStringLiteral("Data Inicial"),
                          .endLabel = QStringLiteral("Data Final"),
                          .icon = QStringLiteral("assets/icons/calendar.svg"),
                          .mask = dateMask(),
                          .startName = QStringLiteral("startDateField"),
                          .endName = QStringLiteral("endDateField")},
          parent),
      m_props(std::move(props))
{
    m_startPick = m_endPick = m_props.today ? m_props.today() : QDate::currentDate();
    setText(true, m_props.startDate ? m_props.startDate->toString(dateFormat) : QString());
    setText(false, m_props.endDate ? m_props.endDate->toString(dateFormat) : QString());
}

void FilterCalendarWidget::openPicker(bool start)
{
    DialogRoute *route = DatePickerCore::show(this, start ? m_startPick : m_endPick, QDate(2023, 1, 1),
        QDate(2100, 1, 1), m_props.today ? m_props.today : DatePickerCore::Today(&QDate::currentDate));
    // `start` is captured so that the result reaches the side that asked. With `this` as context,
    // the connection ends if the widget is destroyed first.
    connect(route, &DialogRoute::finished, this, [this, start](const QVariant &result) {
        // An invalid result means no date was picked, and field, remembered date and owner stay
        // untouched.
        if (!result.isValid())
            return;
        const QDate date = result.toDate();
        setText(start, date.toString(dateFormat));
        (start ? m_startPick : m_endPick) = date;
        const auto &report = start ? m_props.onStartDate : m_props.onEndDate;
        if (report)
            report(date);
    });
}
