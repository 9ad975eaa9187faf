#pragma once

#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/data_table_control.h"
#include "autonomy_test/src/interactor/models/autonomy_test_filters.h"
#include "autonomy_test/src/ui/components/autonomy_test_filter.h"

#include <QPointer>

#include <memory>

class AutonomyTestBloc;
class AutonomyTestState;
class DialogRoute;
class FilterCore;
class ListScreenBody;
class Navigator;
class PopupCore;
class TableCore;
struct AutonomyTestModel;
struct RouteContext;

// The autonomy tests: the table of the state holder's page, its filter
// panel and chips, "Apagar testes" with its confirmation, and a toast for
// every failed load or deletion.
class AutonomyTestPage : public KitWidget
{
    Q_OBJECT

public:
    static const QString deleteTitle;
    static const QString deleteText;

    explicit AutonomyTestPage(const RouteContext &context, QWidget *parent = nullptr);
    AutonomyTestPage(std::shared_ptr<AutonomyTestBloc> bloc, Navigator *navigator, QWidget *parent = nullptr);
    ~AutonomyTestPage() override;

    static QList<ColumnType> columns();
    static TableRow rowOf(const AutonomyTestModel &row);

    const std::shared_ptr<AutonomyTestBloc> &bloc() const { return m_bloc; }
    const DataTableControl &control() const;
    ListScreenBody *body() const { return m_body; }
    TableCore *table() const;
    // The filter dialog while it is open.
    FilterCore *filterDialog() const;
    AutonomyTestFilter *filterPanel() const;
    // The delete confirmation while it is open.
    PopupCore *deleteDialog() const;

private:
    void apply(const std::shared_ptr<const AutonomyTestState> &state);
    void react(const std::shared_ptr<const AutonomyTestState> &state);
    void openDeleteDialog();

    std::shared_ptr<AutonomyTestBloc> m_bloc;
    ListScreenBody *m_body = nullptr;
    QPointer<DialogRoute> m_deleteDialog;
};
