#pragma once

#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/data_table_control.h"
#include "status_history/src/interactor/models/status_history_filters.h"
#include "status_history/src/ui/components/status_history_filter.h"

#include <memory>

class FilterCore;
class ListScreenBody;
class Navigator;
class StatusHistoryBloc;
class StatusHistoryState;
class TableCore;
struct RouteContext;
struct StatusModel;

// The status history: the table of the state holder's page with its grade
// colours, the filter panel and chips, the settings button and the legend.
class StatusHistoryPage : public KitWidget
{
    Q_OBJECT

public:
    static const QString errorText;

    explicit StatusHistoryPage(const RouteContext &context, QWidget *parent = nullptr);
    StatusHistoryPage(std::shared_ptr<StatusHistoryBloc> bloc, Navigator *navigator, QWidget *parent = nullptr);
    ~StatusHistoryPage() override;

    static QList<ColumnType> columns();
    static TableRow rowOf(const StatusModel &row);

    const std::shared_ptr<StatusHistoryBloc> &bloc() const { return m_bloc; }
    const DataTableControl &control() const;
    ListScreenBody *body() const { return m_body; }
    TableCore *table() const;
    // The filter dialog while it is open.
    FilterCore *filterDialog() const;
    StatusHistoryFilter *filterPanel() const;

private:
    void apply(const std::shared_ptr<const StatusHistoryState> &state);

    std::shared_ptr<StatusHistoryBloc> m_bloc;
    ListScreenBody *m_body = nullptr;
};
