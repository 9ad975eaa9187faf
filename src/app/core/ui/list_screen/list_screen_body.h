#pragma once

#include "app/core/ui/table/table_core.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <optional>

class LoadingListCore;
class QLabel;

// The body of a list screen: the loading indicator (the kit's spinning arc)
// or the error text, each centred in a box 500 high, or the table. The table is made on the first
// page and takes every later page as new props, so its header cells and
// scroll positions stay.
class ListScreenBody : public KitWidget
{
    Q_OBJECT

public:
    explicit ListScreenBody(QWidget *parent = nullptr);

    void showLoading();
    void showError(const QString &message);
    void showTable(TableCore::Props props);
    // An error toast over the window; one asked for before the body is
    // shown in the window waits until it is.
    void showErrorToast(const QString &message);

    TableCore *table() const { return m_table; }
    QWidget *loadingView() const { return m_loading; }
    LoadingListCore *loadingIndicator() const { return m_spinner; }
    QLabel *errorView() const { return m_error; }
    bool showsLoading() const;
    bool showsError() const;
    bool showsTable() const;

    // As wide as the whole table with its margins (the frame centres a page
    // at the width it asks for; a narrower window scrolls the table).
    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;

private:
    void showOnly(QWidget *shown);

    QWidget *m_loading;
    LoadingListCore *m_spinner;
    QLabel *m_error;
    QPointer<TableCore> m_table;
    std::optional<QString> m_pendingToast;
};
