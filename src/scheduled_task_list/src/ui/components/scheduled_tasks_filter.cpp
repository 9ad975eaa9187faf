#include "scheduled_task_list/src/ui/components/scheduled_tasks_filter.h"

#include "app/core/ui/list_screen/filter_select_row.h"

namespace ScheduledTaskList {

namespace {

std::vector<SelectListModel> itemsOf(const QStringList &options, const std::function<bool(const QString &)> &offered)
{
    std::vector<SelectListModel> items;
    for (const QString &option : options) {
        if (offered(option))
            items.push_back({option, option});
    }
    return items;
}

SelectCore::Props selectProps(QString label, std::vector<SelectListModel> items, const std::optional<QString> &current,
                        std::function<void(const QString &)> onChosen)
{
    return {.items = std::move(items),
            .onChanged =
                [onChosen = std::move(onChosen)](const QVariant &value) {
                    if (onChosen)
                        onChosen(value.toString());
                },
            .label = std::move(label),
            .enabled = true,
            .width = 344,
            .selectedLabel = current};
}

} // namespace

const QStringList EventFilter::options = {
    QStringLiteral("Teste bateria (10s)"),  QStringLiteral("Teste bateria (minutos)"),
    QStringLiteral("Teste bateria (autonomia baixa)"), QStringLiteral("Desligar PC"),
    QStringLiteral("Desligar PC + UPS"),    QStringLiteral("Desligar PC + Reiniciar UPS"),
};

EventFilter::EventFilter(const std::optional<QString> &current, const std::optional<QString> &frequency,
                         std::function<void(const QString &)> onChosen, QWidget *parent)
    : SelectCore(selectProps(QStringLiteral("Evento"), itemsFor(frequency), current, onChosen), parent),
      m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("eventFilter"));
}

std::vector<SelectListModel> EventFilter::itemsFor(const std::optional<QString> &frequency)
{
    const bool daily = frequency && frequency->contains(QLatin1String("Diariamente"));
    return itemsOf(options, [daily](const QString &option) { return !daily || !option.contains(QLatin1String("Teste")); });
}

void EventFilter::setFrequency(const std::optional<QString> &frequency, const std::optional<QString> &current)
{
    Props next = selectProps(QStringLiteral("Evento"), itemsFor(frequency), current, m_onChosen);
    next.width = props().width;
    setProps(std::move(next));
}

const QStringList FrequencyFilter::options = {QStringLiteral("Uma vez"), QStringLiteral("Diariamente"),
                                              QStringLiteral("Semanalmente"), QStringLiteral("Mensalmente")};

FrequencyFilter::FrequencyFilter(const std::optional<QString> &current, const std::optional<QString> &event,
                                 std::function<void(const QString &)> onChosen, QWidget *parent)
    : SelectCore(selectProps(QStringLiteral("Frequência"), itemsFor(event), current, onChosen), parent),
      m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("frequencyFilter"));
}

std::vector<SelectListModel> FrequencyFilter::itemsFor(const std::optional<QString> &event)
{
    const bool test = event && event->contains(QLatin1String("Teste"));
    return itemsOf(options, [test](const QString &option) { return !test || !option.contains(QLatin1String("Diariamente")); });
}

void FrequencyFilter::setEvent(const std::optional<QString> &event, const std::optional<QString> &current)
{
    Props next = selectProps(QStringLiteral("Frequência"), itemsFor(event), current, m_onChosen);
    next.width = props().width;
    setProps(std::move(next));
}

} // namespace ScheduledTaskList

using ScheduledTaskList::EventFilter;
using ScheduledTaskList::FrequencyFilter;

ScheduledTasksFilter::ScheduledTasksFilter(ScheduledTasksFilterMap initial, Apply apply)
    : FilterPanel(std::move(initial), scheduledTasksRangeSlots, std::move(apply), &ScheduledTasksFilter::toQuery)
{
}

std::optional<QString> ScheduledTasksFilter::valueOf(ScheduledTasksFilters slot) const
{
    if (!m_map.contains(slot))
        return std::nullopt;
    return m_map.value(slot).value.toString();
}

FilterCore *ScheduledTasksFilter::build()
{
    auto *row = new FilterSelectRow;
    row->setObjectName(QStringLiteral("scheduledTasksFilterRow"));
    const std::optional<QString> event = valueOf(ScheduledTasksFilters::event);
    const std::optional<QString> frequency = valueOf(ScheduledTasksFilters::frequency);
    m_eventFilter = new EventFilter(event, frequency, [this](const QString &option) { chooseEvent(option); });
    m_frequencyFilter =
        new FrequencyFilter(frequency, event, [this](const QString &option) { chooseFrequency(option); });
    row->add(m_eventFilter);
    row->add(m_frequencyFilter);
    return dialog(row);
}

void ScheduledTasksFilter::chooseEvent(const QString &option)
{
    m_map.insert(ScheduledTasksFilters::event, eventFilterType(option));
    const std::optional<QString> frequency = valueOf(ScheduledTasksFilters::frequency);
    if (m_eventFilter)
        m_eventFilter->setFrequency(frequency, option);
    if (m_frequencyFilter)
        m_frequencyFilter->setEvent(option, frequency);
}

void ScheduledTasksFilter::chooseFrequency(const QString &option)
{
    m_map.insert(ScheduledTasksFilters::frequency, frequencyFilterType(option));
    const std::optional<QString> event = valueOf(ScheduledTasksFilters::event);
    if (m_frequencyFilter)
        m_frequencyFilter->setEvent(event, option);
    if (m_eventFilter)
        m_eventFilter->setFrequency(option, event);
}

FilterType ScheduledTasksFilter::eventFilterType(const QString &option)
{
    const SqlOperator op = option.contains(QLatin1String("minutos")) ? SqlOperator::like : SqlOperator::equal;
    return FilterType(QStringLiteral("Evento"), QStringLiteral("events"), op, option);
}

FilterType ScheduledTasksFilter::frequencyFilterType(const QString &option)
{
    return FilterType(QStringLiteral("Frequência"), QStringLiteral("frequency"), SqlOperator::equal, option);
}

FilterQuery ScheduledTasksFilter::toQuery(ScheduledTasksFilters, const FilterType &filter)
{
    if (filter.kind == FilterType::Kind::date)
        return FilterType(QStringLiteral("Data & Hora de Execução"), QStringLiteral("date_time"), filter.op,
                          filter.value);
    return filter;
}
