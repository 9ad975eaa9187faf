/*
 * Builds a column of centred labels from a route: its name, then one "key: value" line for each
 * parameter and data entry, then the error text if there is one. The page builder at the end wraps
 * this widget in a RootPage, so the lookup has to search below a page as well as test the page
 * itself.
 */
#include "app/core/ui/placeholder_page.h"

#include "app/root/root_page.h"

#include "platform/modular/route_table.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const RouteInfo &route, const QString &errorText, QWidget *parent)
    : QWidget(parent), m_route(route), m_errorText(errorText)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    auto *layout = new QVBoxLayout(this);
    auto *path = new QLabel(route.name, this);
    path->setObjectName(QStringLiteral("path"));
    layout->addWidget(path, 0, Qt::AlignCenter);
    for (auto it = route.params.cbegin(); it != route.params.cend(); ++it)
        layout->addWidget(new QLabel(it.key() + QStringLiteral(": ") + it.value(), this), 0, Qt::AlignCenter);
    // A data value that has no text conversion gives an empty string, leaving just its key on the
    // line.
    for (auto it = route.data.cbegin(); it != route.data.cend(); ++it)
        layout->addWidget(new QLabel(it.key() + QStringLiteral(": ") + it.value().toString(), this), 0,
                          Qt::AlignCenter);
    if (!errorText.isEmpty()) {
        auto *error = new QLabel(errorText, this);
        error->setObjectName(QStringLiteral("error"));
        layout->addWidget(error, 0, Qt::AlignCenter);
    }
}

PlaceholderPage *PlaceholderPage::in(QWidget *page)
{
    // The cast of a null page gives null, so the last line handles that case.
    if (auto *self = qobject_cast<PlaceholderPage *>(page))
        return self;
    return page ? page->findChild<PlaceholderPage *>() : nullptr;
}

PageBuilder placeholderPage()
{
    return [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new PlaceholderPage(context.route));
    };
}
