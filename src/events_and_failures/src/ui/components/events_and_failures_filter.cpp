/*
 * Turns the choices in two dependent selects into entries of the panel's filter map, and those
 * entries into query conditions and chips. Choosing an event stores its name, drops the alert
 * entry and refills the alert select; choosing an alert stores its text. m_event and the map's
 * event entry have to change together, because chooseAlert goes by the first while queries and
 * chips are made from the second. The name is swapped for the text only on the way out, so the map
 * can still restore the select when a panel is built from it again.
 */
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"

#include "app/core/ui/list_screen/filter_select_row.h"

namespace {

// Gives none both for a map without an event entry and for a stored name that byName does not
// find; the alert select then starts disabled.
std::optional<EventsHelper> eventOf(const EventsAndFailuresFilterMap &map)
{
    if (!map.contains(EventsAndFailuresFilters::event))
        return std::nullopt;
    return EventsHelper::byName(map.value(EventsAndFailuresFilters::event).value.toString());
}

} // namespace

EventFilter::EventFilter(const std::optional<EventsHelper> &current, std::function<void(EventsHelper)> onChosen,
                         QWidget *parent)
    : SelectCore({.items = EventsHelper::options(),
                  .onChanged =
                      [onChosen](const QVariant &value) {
                          // The select reports the item's value, which is the event's name. A name
                          // that is not found, or an empty callback, makes the change a no-op.
                          if (const auto event = EventsHelper::byName(value.toString()); event && onChosen)
                              onChosen(*event);
                      },
                  .label = QStringLiteral("Evento"),
                  .enabled = true,
                  .width = 344,
                  .selectedLabel = current ? std::optional<QString>(current->text()) : std::nullopt},
                 parent)
{
    setObjectName(QStringLiteral("eventFilter"));
}

AlertFilter::AlertFilter(const std::optional<EventsHelper> &event, const std::optional<QString> &current,
                         std::function<void(const QString &)> onChosen, QWidget *parent)
    : SelectCore({.label = QStringLiteral("Alerta"), .enabled = false, .width = 344}, parent),
      m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("alertFilter"));
    // Runs in the body because it copies m_onChosen into the handler, so that member has to be set
    // first.
    setEvent(event, current);
}

void AlertFilter::setEvent(const std::optional<EventsHelper> &event, const std::optional<QString> &current)
{
    // Starting from the current props keeps the label and width; only what depends on the event is
    // replaced.
    Props next = props();
    next.items = event ? event->alerts() : std::vector<SelectListModel>{};
    next.enabled = event.has_value();
    next.selectedLabel = current;
    // The handler holds its own copy of the callback, so it does not depend on this object.
    next.onChanged = [onChosen = m_onChosen](const QVariant &value) {
        if (onChosen)
            onChosen(value.toString());
    };
    setProps(std::move(next));
}

// m_event is read from m_map, which the base class has set up by then; the parameter initial has
// already been moved from.
EventsAndFailuresFilter::EventsAndFailuresFilter(EventsAndFailuresFilterMap initial, Apply apply)
    : FilterPanel(std::move(initial), eventsAndFailuresRangeSlots, std::move(apply), &EventsAndFailuresFilter::toQuery),
      m_event(eventOf(m_map))
{
}

FilterCore *EventsAndFailuresFilter::build()
{
    auto *row = new FilterSelectRow;
    row->setObjectName(QStringLiteral("eventsAndFailuresFilterRow"));
    std::optional<QString> alert;
    if (m_map.contains(EventsAndFailuresFilters::alert))
        alert = m_map.value(EventsAndFailuresFilters::alert).value.toString();
    m_eventFilter = new EventFilter(m_event, [this](EventsHelper event) { chooseEvent(event); }, row);
    m_alertFilter = new AlertFilter(m_event, alert, [this](const QString &text) { chooseAlert(text); }, row);
    row->add(m_eventFilter);
    row->add(m_alertFilter);
    return dialog(row);
}

void EventsAndFailuresFilter::chooseEvent(const EventsHelper &event)
{
    m_event = event;
    m_map.insert(EventsAndFailuresFilters::event, eventFilterType(event));
    // The old alert came from the previous event's options. Left in the map, it would stay as a
    // second condition beside the new event.
    m_map.remove(EventsAndFailuresFilters::alert);
    // Both selects are null before build() and again once they are deleted; the map is updated
    // either way.
    if (m_eventFilter) {
        SelectCore::Props p = m_eventFilter->props();
        p.selectedLabel = event.text();
        m_eventFilter->setProps(std::move(p));
    }
    if (m_alertFilter)
        m_alertFilter->setEvent(event, std::nullopt);
}

void EventsAndFailuresFilter::chooseAlert(const QString &alert)
{
    if (!m_event)
        return;
    m_map.insert(EventsAndFailuresFilters::alert, alertFilterType(alert));
    // Passing the same event keeps the options and the enabled state, and only the selected label
    // changes.
    if (m_alertFilter)
        m_alertFilter->setEvent(m_event, alert);
}

FilterType EventsAndFailuresFilter::eventFilterType(const EventsHelper &event)
{
    // The value is the name although the column holds the text, so this entry has to pass through
    // toQuery before it can match a row.
    return FilterType(QStringLiteral("Evento"), QStringLiteral("event_description"), SqlOperator::equal, event.name());
}

FilterType EventsAndFailuresFilter::alertFilterType(const QString &alert)
{
    return FilterType(QStringLiteral("Alerta"), QStringLiteral("alert_description"), SqlOperator::like, alert);
}

// Works on a copy, so the map keeps the name. An event name that is not found goes into the
// condition unchanged, as do the values of all other slots.
FilterQuery EventsAndFailuresFilter::toQuery(EventsAndFailuresFilters slot, const FilterType &filter)
{
    FilterQuery query = filter;
    if (slot == EventsAndFailuresFilters::event) {
        if (const auto event = EventsHelper::byName(filter.value.toString()))
            query.value = event->text();
    }
    return query;
}

FilterType EventsAndFailuresFilter::toChip(EventsAndFailuresFilters slot, const FilterType &filter)
{
    FilterType chip = filter;
    if (slot == EventsAndFailuresFilters::event) {
        if (const auto event = EventsHelper::byName(filter.value.toString()))
            chip.value = event->text();
    }
    return chip;
}
