#pragma once

#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/data_table_control.h"
#include "events_and_failures/src/interactor/models/events_and_failures_filters.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"

#include <memory>

class EventsAndFailuresBloc;
class EventsAndFailuresState;
class FilterCore;
class ListScreenBody;
class Navigator;
class TableCore;
struct EventsAndFailuresModel;
struct RouteContext;

// The events and failures log: the table of the state holder's page, its
// filter panel and chips, and an error toast for every failed load.
class EventsAndFailuresPage : public KitWidget
{
    Q_OBJECT

public:
    explicit EventsAndFailuresPage(const RouteContext &context, QWidget *parent = nullptr);
    EventsAndFailuresPage(std::shared_ptr<EventsAndFailuresBloc> bloc, Navigator *navigator, QWidget *parent = nullptr);
    ~EventsAndFailuresPage() override;

    static QList<ColumnType> columns();
    static TableRow rowOf(const EventsAndFailuresModel &row);

    const std::shared_ptr<EventsAndFailuresBloc> &bloc() const { return m_bloc; }
    const DataTableControl &control() const;
    ListScreenBody *body() const { return m_body; }
    TableCore *table() const;
    // The filter dialog while it is open.
    FilterCore *filterDialog() const;
    EventsAndFailuresFilter *filterPanel() const;

private:
    void apply(const std::shared_ptr<const EventsAndFailuresState> &state);

    std::shared_ptr<EventsAndFailuresBloc> m_bloc;
    ListScreenBody *m_body = nullptr;
};
