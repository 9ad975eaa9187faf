#include "app/core/ui/table/filter_timer_widget.h"

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/table/filter_field_mask.h"

#include <QHBoxLayout>

namespace {

QString timeText(const std::optional<QTime> &time)
{
    return time ? time->toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace

TextInputFormatter FilterTimerWidget::timeMask()
{
    return filterFieldMask(QStringLiteral("##:##"), {{'0', '2'}, {'0', '9'}, {':', ':'}, {'0', '5'}, {'0', '9'}});
}

FilterTimerWidget::FilterTimerWidget(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_start(new TextFieldCore({}, this)),
      m_end(new TextFieldCore({}, this))
{
    m_start->setObjectName(QStringLiteral("startTimeField"));
    m_end->setObjectName(QStringLiteral("endTimeField"));
    const QTime now = m_props.now ? m_props.now() : QTime::currentTime();
    m_startPick = m_endPick = QTime(now.hour(), now.minute());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    row->addWidget(m_start);
    row->addWidget(m_end);
    row->addStretch();
    m_startText.setText(timeText(m_props.startTime));
    m_endText.setText(timeText(m_props.endTime));
    syncFields();
}

void FilterTimerWidget::rebuild()
{
    syncFields();
    KitWidget::rebuild();
}

void FilterTimerWidget::syncFields()
{
    const auto props = [this](bool start) {
        TextFieldCore::Props p;
        p.label = start ? QStringLiteral("Horário Inicial") : QStringLiteral("Horário Final");
        p.suffixIcon = QStringLiteral("assets/icons/clock.svg");
        p.keyboardType = KeyboardType::datetime;
        p.inputFormatters = {timeMask()};
        p.controller = start ? &m_startText : &m_endText;
        p.onTap = [this, start] { open(start); };
        p.active = start ? m_startActive : m_endActive;
        p.width = filterFieldWidth(tier());
        return p;
    };
    m_start->setProps(props(true));
    m_end->setProps(props(false));
}

void FilterTimerWidget::open(bool start)
{
    (start ? m_startActive : m_endActive) = !(start ? m_startActive : m_endActive);
    syncFields();
    DialogRoute *route = TimePickerCore::show(this,
        {.initial = start ? m_startPick : m_endPick,
            .helpText = QStringLiteral("Selecione um Horário"),
            .cancelText = QStringLiteral("Cancelar"),
            .entryModeSwitch = start});
    // Bound to this widget: a time picked after the fields are gone is dropped.
    connect(route, &DialogRoute::finished, this, [this, start](const QVariant &result) {
        if (!result.isValid())
            return;
        const QTime time = result.toTime();
        (start ? m_startText : m_endText).setText(time.toString(QStringLiteral("HH:mm")));
        (start ? m_startPick : m_endPick) = time;
        const auto &report = start ? m_props.onStartTime : m_props.onEndTime;
        if (report)
            report(time);
    });
}
