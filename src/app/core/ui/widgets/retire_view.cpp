/*
 * Cuts the source's connections to the view first, so its signals cannot reach a view awaiting
 * deletion; a null view is ignored.
 */
#include "app/core/ui/widgets/retire_view.h"

#include <QLayout>
#include <QWidget>

void retireView(QWidget *view, QLayout *layout, const QObject *source)
{
    if (!view)
        return;
    QObject::disconnect(source, nullptr, view, nullptr);
    view->hide();
    layout->removeWidget(view);
    view->deleteLater();
}
