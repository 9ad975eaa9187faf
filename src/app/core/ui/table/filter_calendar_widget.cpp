#include "app/core/ui/table/filter_calendar_widget.h"

#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/table/filter_field_mask.h"

#include <QHBoxLayout>

TextInputFormatter FilterCalendarWidget::dateMask()
{
    return filterFieldMask(QStringLiteral("##/##/####"),
        {{'0', '3'}, {'0', '9'}, {'/', '/'}, {'0', '1'}, {'0', '9'}, {'/', '/'}, {'2', '2'}, {'0', '9'}, {'0', '9'},
            {'0', '9'}});
}

FilterCalendarWidget::FilterCalendarWidget(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_start(new TextFieldCore({}, this)),
      m_end(new TextFieldCore({}, this))
{
    m_start->setObjectName(QStringLiteral("startDateField"));
    m_end->setObjectName(QStringLiteral("endDateField"));
    m_startPick = m_endPick = m_props.today ? m_props.today() : QDate::currentDate();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    row->addWidget(m_start);
    row->addWidget(m_end);
    row->addStretch();
    m_startText.setText(m_props.startDate ? m_props.startDate->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    m_endText.setText(m_props.endDate ? m_props.endDate->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    syncFields();
}

void FilterCalendarWidget::rebuild()
{
    syncFields();
    KitWidget::rebuild();
}

void FilterCalendarWidget::syncFields()
{
    const auto props = [this](bool start) {
        TextFieldCore::Props p;
        p.label = start ? QStringLiteral("Data Inicial") : QStringLiteral("Data Final");
        p.suffixIcon = QStringLiteral("assets/icons/calendar.svg");
        p.keyboardType = KeyboardType::datetime;
        p.inputFormatters = {dateMask()};
        p.controller = start ? &m_startText : &m_endText;
        p.onTap = [this, start] { open(start); };
        p.active = start ? m_startActive : m_endActive;
        p.width = filterFieldWidth(tier());
        return p;
    };
    m_start->setProps(props(true));
    m_end->setProps(props(false));
}

void FilterCalendarWidget::open(bool start)
{
    (start ? m_startActive : m_endActive) = !(start ? m_startActive : m_endActive);
    syncFields();
    DialogRoute *route = DatePickerCore::show(this, start ? m_startPick : m_endPick, QDate(2023, 1, 1),
        QDate(2100, 1, 1), m_props.today ? m_props.today : DatePickerCore::Today(&QDate::currentDate));
    connect(route, &DialogRoute::finished, this, [this, start](const QVariant &result) {
        if (!result.isValid())
            return;
        const QDate date = result.toDate();
        (start ? m_startText : m_endText).setText(date.toString(QStringLiteral("dd/MM/yyyy")));
        (start ? m_startPick : m_endPick) = date;
        const auto &report = start ? m_props.onStartDate : m_props.onEndDate;
        if (report)
            report(date);
    });
}

