/*
 * Shows the trail of labels for one page path and lets its middle entries navigate. The
 * constructor looks the path up in table() once and builds a label per entry with an arrow between
 * neighbours; the trail does not change afterwards. rebuild() restyles those children for the
 * current width tier, and fitRows() adapts the minimum height to the rows the wrapping layout
 * needs. A click reaches the navigator through tap().
 */
#include "app/core/ui/breadcrumb/breadcrumb_core.h"

#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/ink_role.h"
#include "app/core/ui/widgets/wrap_layout.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A label that runs its handler, if it has one, on release of the left mouse button.
class Crumb : public QLabel
{
public:
    Crumb(const QString &text, std::function<void()> onTap, QWidget *parent)
        : QLabel(text, parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("crumb:") + text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Without a route the optional stays empty, and tap() then does nothing for the crumb. The texts
// are decoded as UTF-8 because some labels hold accented letters.
BreadcrumbRoute crumb(const char *label, const char *route = nullptr)
{
    return {QString::fromUtf8(label), route ? std::optional<QString>(QString::fromUtf8(route)) : std::nullopt};
}

// The design's h1 slot in the primary colour, weight 900 (the design offers
// no ready h1 style).
TextStyle h1Of(const AppDesign &d)
{
    TextStyle style = d.h2(d.primary, 900);
    // h2's size and letter spacing stay where the slot sets none.
    if (d.h1Slot.size)
        style.size = d.h1Slot.size;
    if (d.h1Slot.letterSpacing)
        style.letterSpacing = d.h1Slot.letterSpacing;
    return style;
}

} // namespace

BreadcrumbCore::BreadcrumbCore(QString route, Navigator &navigator, QWidget *parent)
    : KitWidget(parent), m_route(std::move(route)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("breadcrumb"));
    // A path the table lacks gives an empty list, so no crumbs are made and the widget hides
    // itself below.
    m_crumbs = table(m_navigator.currentRoute().param(QStringLiteral("id"))).value(m_route);
    // A long trail in a narrow window goes on in a second row.
    auto *row = new WrapLayout(this, 16, 16);
    row->setRowAlignment(Qt::AlignLeft);
    row->setContentsMargins(32, 16, 32, 12 + 3);
    for (int i = 0; i < m_crumbs.size(); ++i) {
        if (i > 0) {
            auto *arrow = new IconButton(this);
            arrow->setIcon(QStringLiteral("assets/icons/arrow_right.svg"));
            // The arrows are there only for their icon; clicks must pass through them.
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            arrow->setObjectName(QStringLiteral("crumbArrow"));
            setInkRole(arrow, InkRole::decoration);
            row->addWidget(arrow);
        }
        // The captured index stays valid because m_crumbs is not changed after construction.
        row->addWidget(new Crumb(m_crumbs[i].label, [this, i] { tap(i); }, this));
    }
    setVisible(!m_crumbs.isEmpty());
    rebuild();
}

QMap<QString, QList<BreadcrumbRoute>> BreadcrumbCore::table(const std::optional<QString> &taskId)
{
    QString editKey = QStringLiteral("/scheduled_task_list/edit_tasks/");
    bool ok = false;
    const qlonglong id = taskId ? taskId->toLongLong(&ok) : 0;
    // With the id 42 the key becomes "/scheduled_task_list/edit_tasks/42", without a final slash.
    // A missing or non-numeric id leaves the bare prefix as the key.
    if (ok)
        editKey += QString::number(id);
    const BreadcrumbRoute panel = crumb("Painel de Controle");
    const BreadcrumbRoute settings = crumb("Configurações");
    const BreadcrumbRoute taskList = crumb("Lista de Tarefas Agendadas", "/scheduled_task_list/");
    // The keys are full page paths and must match the constructor's route exactly, final slash
    // included. The routes given to last crumbs are not followed, as tap() refuses them; in these
    // trails only the task list, as the second of three crumbs, leads anywhere.
    return {
        {QStringLiteral("/"), {}},
        {QStringLiteral("/block_monitoring/"), {crumb("Monitoramento por Blocos")}},
        {QStringLiteral("/scheduled_task_list/"), {panel, taskList}},
        {QStringLiteral("/scheduled_task_list/schedule_tasks/"), {panel, taskList, crumb("Agendar Tarefas", "/schedule_tasks/")}},
        {editKey, {panel, taskList, crumb("Editar Tarefa", "/edit_tasks/")}},
        {QStringLiteral("/events_and_failures/"), {panel, crumb("Histórico de Eventos e Falhas", "/events_and_failures")}},
        {QStringLiteral("/status_history/"), {panel, crumb("Histórico do UPS", "/status_history")}},
        {QStringLiteral("/autonomy_test/"), {panel, crumb("Histórico de Testes de Autonomia", "/autonomy_test")}},
        {QStringLiteral("/ups_history_management/"), {settings, crumb("Gestão do Histórico do UPS", "/ups_history_management")}},
        {QStringLiteral("/server/"), {settings, crumb("Conexão com Servidores", "/server")}},
        {QStringLiteral("/snmp/"), {settings, crumb("Configuração SNMP", "/snmp")}},
        {QStringLiteral("/remote_connection/"), {settings, crumb("Conexão Remota", "/remote_connection")}},
        {QStringLiteral("/oberix/"), {settings, crumb("Conexão Oberix", "/oberix")}},
        {QStringLiteral("/email_server/"), {settings, crumb("Alertas por E-mail", "/email_server")}},
        {QStringLiteral("/telegram/"), {settings, crumb("Alertas por Telegram", "/telegram")}},
        {QStringLiteral("/shutdown/"), {settings, crumb("Shutdown", "/shutdown")}},
        {QStringLiteral("/proxy/"), {settings, crumb("Proxy do Servidor", "/proxy")}},
    };
}

void BreadcrumbCore::tap(int index)
{
    // In a trail of three, only index 1 passes: 0 is stopped by the first test and 2 by the
    // second, as 2 >= 3 - 1. The same tests keep an index outside the list from reaching
    // m_crumbs[index].
    if (index <= 0 || index >= m_crumbs.size() - 1 || !m_crumbs[index].route)
        return;
    m_navigator.navigate(*m_crumbs[index].route);
}

void BreadcrumbCore::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const bool wide = t == WidthTier::wide;
    if (auto *row = static_cast<WrapLayout *>(layout())) {
        row->setSpacings(t == WidthTier::narrow ? 8 : 16, 16);
        // Room for the 3-pixel divider under the crumbs.
        row->setContentsMargins(32, wide ? 30 : 16, 32, (wide ? 6 : 12) + 3);
    }
    const TextStyle style = byTier(t, d.p1(d.primary, 900), d.h3(d.primary, 900), h1Of(d));
    for (auto *label : findChildren<QLabel *>()) {
        label->setFont(style.font(font()));
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(d.primary.name()));
    }
    QColor arrowColor = d.primary;
    arrowColor.setAlpha(128);
    const int arrow = t == WidthTier::narrow ? 20 : 25;
    for (auto *image : findChildren<IconButton *>(QStringLiteral("crumbArrow"))) {
        image->setIconSize(arrow);
        image->setTint(arrowColor);
    }
    update();
}

void BreadcrumbCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    fitRows();
}

bool BreadcrumbCore::event(QEvent *event)
{
    const bool done = KitWidget::event(event);
    // A shrinking window resizes the trail before its crumbs take the
    // smaller text of the new width class: their new size asks for a new
    // layout, and the height follows it.
    if (event->type() == QEvent::LayoutRequest)
        fitRows();
    return done;
}

void BreadcrumbCore::fitRows()
{
    // As high as its rows need at this width, wherever it stands.
    if (!layout())
        return;
    // A new minimum height can cause another resize or layout request, which leads back here; the
    // comparison ends that once the height fits.
    const int needed = layout()->heightForWidth(width());
    if (needed > 0 && needed != minimumHeight())
        setMinimumHeight(needed);
}

void BreadcrumbCore::paintEvent(QPaintEvent *)
{
    if (m_crumbs.isEmpty())
        return;
    QPainter p(this);
    QColor line = design().primary;
    line.setAlphaF(0.5);
    const int left = tier() == WidthTier::narrow ? 16 : 32;
    // The strip fills the 3 pixels that the bottom margin keeps free. The right inset is 32 in
    // every tier: a narrow trail 400 wide is lined from 16 to 368.
    p.fillRect(QRect(left, height() - 3, width() - left - 32, 3), line);
}
