#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QMap>
#include <QString>

#include <optional>

class Navigator;

// One crumb: its text and the path a tap leads to, if any.
struct BreadcrumbRoute
{
    QString label;
    std::optional<QString> route;
};

// The trail of crumbs above every page, from the current path, with a
// divider under it. "/" and paths the table does not know show nothing.
// Only a crumb between the first and the last navigates.
class BreadcrumbCore : public KitWidget
{
    Q_OBJECT

public:
    BreadcrumbCore(QString route, Navigator &navigator, QWidget *parent = nullptr);

    // The table for a page path; `taskId` makes the edit-task entry.
    static QMap<QString, QList<BreadcrumbRoute>> table(const std::optional<QString> &taskId);

    const QList<BreadcrumbRoute> &crumbs() const { return m_crumbs; }
    // Taps the crumb at `index`, as a click does.
    void tap(int index);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitRows();

    QString m_route;
    Navigator &m_navigator;
    QList<BreadcrumbRoute> m_crumbs;
};
