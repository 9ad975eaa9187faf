/*
 * Connects the two time fields to the time picker. Each side keeps two things apart: the text
 * shown, which starts from the props and may be empty, and the time its picker opens at, which
 * starts from the clock. A finished pick updates both and is then reported.
 */
#include "app/core/ui/table/filter_timer_widget.h"

#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/table/filter_field_mask.h"

namespace {

const QString timeFormat = QStringLiteral("HH:mm");

QString timeText(const std::optional<QTime> &time)
{
    return time ? time->toString(timeFormat) : QString();
}

} // namespace

TextInputFormatter FilterTimerWidget::timeMask()
{
    // One range per character, the colon included: a first "3" is refused, and so is a "6" after
    // "12:", which leaves "12:".
    return filterFieldMask(QStringLiteral("##:##"), {{'0', '2'}, {'0', '9'}, {':', ':'}, {'0', '5'}, {'0', '9'}});
}

FilterTimerWidget::FilterTimerWidget(Props props, QWidget *parent)
    : FilterFieldPair({.startLabel = QStringLiteral("Horário Inicial"),
                          .endLabel = QStringLiteral("Horário Final"),
                          .icon = QStringLiteral("assets/icons/clock.svg"),
                          .mask = timeMask(),
                          .startName = QStringLiteral("startTimeField"),
                          .endName = QStringLiteral("endTimeField")},
          parent),
      m_props(std::move(props))
{
    const QTime now = m_props.now ? m_props.now() : QTime::currentTime();
    // Seconds are cut off, so 14:37:52 becomes 14:37:00. The props' times fill the text below but
    // not the picker.
    m_startPick = m_endPick = QTime(now.hour(), now.minute());
    setText(true, timeText(m_props.startTime));
    setText(false, timeText(m_props.endTime));
}

void FilterTimerWidget::openPicker(bool start)
{
    DialogRoute *route = TimePickerCore::show(this,
        {.initial = start ? m_startPick : m_endPick,
            .helpText = QStringLiteral("Selecione um Horário"),
            .cancelText = QStringLiteral("Cancelar"),
            .entryModeSwitch = start});
    // Bound to this widget: a time picked after the fields are gone is dropped.
    connect(route, &DialogRoute::finished, this, [this, start](const QVariant &result) {
        // An invalid result means no time was chosen: text, picker time and screen all stay as
        // they were.
        if (!result.isValid())
            return;
        const QTime time = result.toTime();
        setText(start, time.toString(timeFormat));
        (start ? m_startPick : m_endPick) = time;
        // Reported last, so a callback that reads startPickerTime() or endPickerTime() already
        // sees the new time.
        const auto &report = start ? m_props.onStartTime : m_props.onEndTime;
        if (report)
            report(time);
    });
}
