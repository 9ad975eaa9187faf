/*
 * Checks which trail a path produces, which of its crumbs can be tapped, and how the trail is laid
 * out at different widths. The path picks the trail, with the route's id parameter filled in where
 * the path needs one, and a path without a match gives an empty, hidden trail. Taps end up in the
 * recording navigator, where the tests read them back.
 */
#include "app/core/ui/breadcrumb/breadcrumb_core.h"

#include "app/core/ui/widgets/wrap_layout.h"
#include "app/root/shell_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// Lets a test set the route the trail sees, above all its id parameter, while the base class goes
// on recording navigations.
struct IdNavigator : RecordingNavigator
{
    RouteInfo currentRoute() const override { return info; }
    RouteInfo info;
};

QStringList labels(const BreadcrumbCore &crumbs)
{
    QStringList out;
    for (const BreadcrumbRoute &c : crumbs.crumbs())
        out << c.label;
    return out;
}

} // namespace

TEST(BreadcrumbCore, TrailOfEachPath)
{
    struct Case
    {
        const char *path;
        const char *id;
        QStringList crumbs;
    };
    const QString panel = "Painel de Controle", list = "Lista de Tarefas Agendadas";
    // The second field is the id parameter of the current route, and nullptr means that the route
    // has none. The edit path appears with and without it to show that the 7 in the path alone is
    // not enough.
    const Case cases[] = {
        {"/", nullptr, {}},
        {"/block_monitoring/", nullptr, {"Monitoramento por Blocos"}},
        {"/scheduled_task_list/schedule_tasks/", nullptr, {panel, list, "Agendar Tarefas"}},
        {"/scheduled_task_list/edit_tasks/7", "7", {panel, list, "Editar Tarefa"}},
        {"/scheduled_task_list/edit_tasks/7", nullptr, {}}, // the key is made from the route's id
        {"/status_history/", nullptr, {panel, "Histórico do UPS"}},
        {"/proxy/", nullptr, {"Configurações", "Proxy do Servidor"}},
        {"/status_history", nullptr, {}}, // matched exactly
        {"/nowhere/", nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        IdNavigator navigator;
        if (c.id)
            navigator.info.params.insert("id", c.id);
        ShellHost host;
        QWidget *page = host.put(new QWidget);
        auto *crumbs = new BreadcrumbCore(QString::fromUtf8(c.path), navigator, page);
        EXPECT_EQ(labels(*crumbs), c.crumbs);
        // An empty trail hides itself. isVisible() also depends on the parents, so the trail is
        // created on a page that sits in a host.
        EXPECT_EQ(crumbs->isVisible(), !c.crumbs.isEmpty());
    }
}

TEST(BreadcrumbCore, OnlyAMiddleCrumbNavigates)
{
    IdNavigator navigator;
    navigator.info.params.insert("id", "7");
    ShellHost host;
    auto *crumbs = host.put(new BreadcrumbCore("/scheduled_task_list/edit_tasks/7", navigator));
    // The trail is panel, list, edit page. Index 1 is the only tap that may navigate, and
    // comparing with a one-entry list also shows that taps 0 and 2 added nothing.
    for (int i = 0; i < 3; ++i)
        crumbs->tap(i);
    EXPECT_EQ(navigator.navigations, QStringList{"/scheduled_task_list/"});
}

TEST(BreadcrumbCore, FollowsTheWidthClass)
{
    struct Case
    {
        int width;
        int top;
        int bottom;
        int spacing;
    };
    // Two steps are covered: the spacing grows from 8 to 16 between 900 and 1280, and the vertical
    // margins change from 16 and 15 to 30 and 9 between 1280 and 1920.
    for (const Case &c : {Case{900, 16, 15, 8}, Case{1280, 16, 15, 16}, Case{1920, 30, 9, 16}}) {
        SCOPED_TRACE(c.width);
        RecordingNavigator navigator;
        ShellHost host(c.width);
        auto *crumbs = host.put(new BreadcrumbCore("/status_history/", navigator));
        QCoreApplication::processEvents();
        const QMargins m = crumbs->layout()->contentsMargins();
        EXPECT_EQ(m.left(), 32);
        EXPECT_EQ(m.top(), c.top);
        EXPECT_EQ(m.bottom(), c.bottom);
        // The unchecked cast depends on the trail using a WrapLayout.
        EXPECT_EQ(static_cast<WrapLayout *>(crumbs->layout())->horizontalSpacing(), c.spacing);
    }
}

TEST(BreadcrumbCore, ALongTrailWrapsOntoAnotherRowInsteadOfBeingCut)
{
    RecordingNavigator navigator;
    navigator.current = "/scheduled_task_list/schedule_tasks/";
    ShellHost host(1280);
    auto *holder = host.put(new QWidget);
    auto *column = new QVBoxLayout(holder);
    auto *crumbs = new BreadcrumbCore(navigator.current, navigator);
    column->addWidget(crumbs, 0, Qt::AlignLeft);
    column->addStretch(1);
    // The window is wide, so it is this fixed width that forces the three labels to wrap.
    crumbs->setFixedWidth(420);
    QCoreApplication::processEvents();
    const QList<QLabel *> labels = crumbs->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 3);
    QList<int> rows;
    for (QLabel *label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        // Whole, inside the trail, and above the divider.
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_TRUE(crumbs->rect().contains(label->geometry()));
        // Leaves the bottom rows of pixels to the divider: in a trail 80 high, a label's last
        // pixel row may be at most 77.
        EXPECT_LE(label->geometry().bottom(), crumbs->height() - 3);
        // Counts a new row whenever y differs from the last one noted, which relies on the labels
        // coming in the order of the trail.
        if (rows.isEmpty() || label->y() != rows.last())
            rows << label->y();
    }
    EXPECT_GE(rows.size(), 2);
    // Each row starts at the left padding.
    EXPECT_EQ(labels.first()->x(), 32);
}
