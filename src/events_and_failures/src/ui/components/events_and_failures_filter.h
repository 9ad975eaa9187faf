#pragma once

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/list_screen/filter_panel.h"
#include "events_and_failures/src/interactor/models/events_and_failures_filters.h"
#include "events_and_failures/src/interactor/models/events_helper.h"

#include <optional>

// "Evento": the offered event kinds; reports the chosen kind.
class EventFilter : public SelectCore
{
    Q_OBJECT

public:
    EventFilter(const std::optional<EventsHelper> &current, std::function<void(EventsHelper)> onChosen,
                QWidget *parent = nullptr);
};

// "Alerta": the alert options of the chosen event kind; disabled until one
// is chosen.
class AlertFilter : public SelectCore
{
    Q_OBJECT

public:
    AlertFilter(const std::optional<EventsHelper> &event, const std::optional<QString> &current,
                std::function<void(const QString &)> onChosen, QWidget *parent = nullptr);

    // Another event kind: its options, nothing chosen.
    void setEvent(const std::optional<EventsHelper> &event, const std::optional<QString> &current);

private:
    std::function<void(const QString &)> m_onChosen;
};

// The log's filter panel: the range, then "Evento" and "Alerta". A new
// event kind starts without an alert.
class EventsAndFailuresFilter : public FilterPanel<EventsAndFailuresFilters>
{
public:
    EventsAndFailuresFilter(EventsAndFailuresFilterMap initial, Apply apply);

    // The dialog to show.
    FilterCore *build();

    EventFilter *eventFilter() const { return m_eventFilter; }
    AlertFilter *alertFilter() const { return m_alertFilter; }
    const std::optional<EventsHelper> &chosenEvent() const { return m_event; }

    // How the map's entries are queried and shown: the event entry keeps the
    // kind's name; its condition and its chip use the kind's text.
    static FilterQuery toQuery(EventsAndFailuresFilters slot, const FilterType &filter);
    static FilterType toChip(EventsAndFailuresFilters slot, const FilterType &filter);

    static FilterType eventFilterType(const EventsHelper &event);
    static FilterType alertFilterType(const QString &alert);

private:
    void chooseEvent(const EventsHelper &event);
    void chooseAlert(const QString &alert);

    std::optional<EventsHelper> m_event;
    QPointer<EventFilter> m_eventFilter;
    QPointer<AlertFilter> m_alertFilter;
};
