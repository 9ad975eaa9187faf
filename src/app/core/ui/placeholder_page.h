#pragma once

#include "platform/modular/route_table.h"

#include <QWidget>

// Stands in for a feature's page until its screen exists: shows the route's
// path and whatever the navigation handed to it. errorText, when given, is
// shown as the page's error state.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const RouteInfo &route, const QString &errorText = {}, QWidget *parent = nullptr);

    // The placeholder a page shows, whether framed or not.
    static PlaceholderPage *in(QWidget *page);

    const RouteInfo &route() const { return m_route; }
    bool hasError() const { return !m_errorText.isEmpty(); }

private:
    RouteInfo m_route;
    QString m_errorText;
};

// A page builder that shows the placeholder for any route.
PageBuilder placeholderPage();
