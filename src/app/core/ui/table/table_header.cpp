/*
 * Creates the fixed buttons once and afterwards only reconfigures them: the constructor,
 * setProps() and rebuild() all go through apply(), which turns m_props into visibility, labels and
 * height. The edit/delete pair is the exception, created and dropped as the selection comes and
 * goes. A resize takes the shorter path through updateChips(). Handlers read m_props at the moment
 * of the press, so callbacks replaced by setProps() take effect without rewiring.
 */
#include "app/core/ui/table/table_header.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/filter_chips.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/icon_actions.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

// An unset callback or null navigator makes a press do nothing. apply() has to come last, since it
// touches every child made here and may add the pair to m_right.
TableHeader::TableHeader(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setObjectName(QStringLiteral("tableHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_newTask = new HeaderButton({.icon = QStringLiteral("assets/icons/add.svg"),
                                     .label = QStringLiteral("Nova tarefa"),
                                     .onPressed =
                                         [this] {
                                             if (m_props.navigator)
                                                 m_props.navigator->navigate(QStringLiteral("./schedule_tasks/"));
                                         },
                                     .leftInset = 16,
                                     .rightInset = 16},
        this);
    m_export = new ExportOptionCore({.onExport = [this](ExportType type) {
        if (m_props.onExport)
            m_props.onExport(type);
    }},
        this);
    m_filter = new HeaderButton({.icon = QStringLiteral("assets/icons/filter.svg"),
                                    .label = QStringLiteral("Filtrar"),
                                    .onPressed = [this] { showFilterDialog(); },
                                    .primaryHover = true},
        this);
    m_chips = new FilterChips({.onRemove = [this](const QString &column) {
        if (m_props.onRemoveFilter)
            m_props.onRemoveFilter(column);
    }},
        this);
    m_cleanTests = new HeaderButton({.icon = QStringLiteral("assets/icons/trash.svg"),
                                        .label = QStringLiteral("Apagar testes"),
                                        .onPressed =
                                            [this] {
                                                if (m_props.showCleanTests && m_props.onCleanTests)
                                                    m_props.onCleanTests();
                                            },
                                        .primaryHover = true},
        this);
    m_settings = new HeaderButton({.icon = QStringLiteral("assets/icons/filled_settings.svg"),
                                      .label = QStringLiteral("Configurações"),
                                      .onPressed =
                                          [this] {
                                              if (m_props.navigator)
                                                  m_props.navigator->navigate(QStringLiteral("/ups_history_management/"));
                                          }},
        this);
    m_newTask->setObjectName(QStringLiteral("newTaskButton"));
    m_filter->setObjectName(QStringLiteral("filterButton"));
    m_cleanTests->setObjectName(QStringLiteral("cleanTestsButton"));
    m_settings->setObjectName(QStringLiteral("settingsButton"));

    auto *bar = new QHBoxLayout(this);
    // The 3 pixels at the bottom keep the buttons off the dark strip that paintEvent() draws
    // there.
    bar->setContentsMargins(16, 0, 16, 3);
    bar->setSpacing(0);
    bar->addWidget(m_newTask);
    bar->addWidget(m_export);
    bar->addSpacing(16);
    bar->addWidget(m_filter);
    bar->addWidget(m_chips);
    bar->addStretch(1);
    // A layout of its own at the end of the bar, so that apply() can append the pair after the
    // settings button, at the far right.
    m_right = new QHBoxLayout;
    m_right->setSpacing(0);
    m_right->addWidget(m_cleanTests);
    m_right->addWidget(m_settings);
    bar->addLayout(m_right);
    apply();
}

void TableHeader::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void TableHeader::apply()
{
    const bool showLabel = m_props.activeFilters.isEmpty();
    const auto labelled = [showLabel](HeaderButton *button) {
        // Starts from the button's present props, so its icon, handler and insets survive the
        // label change.
        HeaderButton::Props p = button->props();
        p.showLabel = showLabel;
        button->setProps(p);
    };
    for (HeaderButton *button : {m_newTask, m_filter, m_cleanTests, m_settings})
        labelled(button);
    // These props are built afresh, not copied from the present ones, so the handler must be given
    // again along with the label flag.
    m_export->setProps({.onExport = [this](ExportType type) {
                            if (m_props.onExport)
                                m_props.onExport(type);
                        },
        .showLabel = showLabel});
    m_newTask->setVisible(m_props.showNewTask);
    m_cleanTests->setVisible(m_props.showCleanTests);
    m_settings->setVisible(m_props.showSettings);

    m_chips->setVisible(!m_props.activeFilters.isEmpty());
    updateChips();

    // Either flag brings up the pair, but only a single selection enables editing.
    const bool showPair = m_props.hasSelection || m_props.hasSingleSelection;
    IconActions::Props pair{.canEdit = m_props.hasSingleSelection,
        .onEdit = [this] {
            if (m_props.onEdit)
                m_props.onEdit();
        },
        .onDelete = [this] {
            if (m_props.onDelete)
                m_props.onDelete();
        }};
    if (showPair && !m_iconActions) {
        // A new pair slides in; one kept across selection changes does not.
        m_iconActions = new IconActions(std::move(pair), this);
        m_iconActions->setObjectName(QStringLiteral("iconActions"));
        m_right->addWidget(m_iconActions);
    } else if (showPair) {
        m_iconActions->setProps(std::move(pair));
    } else if (m_iconActions) {
        // The pair leaves the layout and is hidden at once, while deletion waits for the event
        // loop, because this call may come from the pair's own onEdit or onDelete. Clearing the
        // pointer now, not at destruction, makes a selection arriving in between create a new pair
        // instead of reusing the dying one.
        m_right->removeWidget(m_iconActions);
        m_iconActions->hide();
        m_iconActions->deleteLater();
        m_iconActions = nullptr;
    }
    // The height follows the width tier, 40, 50 or 70, whatever the children ask for.
    setFixedHeight(barHeight());
    updateGeometry();
}

void TableHeader::rebuild()
{
    // The tier may have changed, and barHeight() depends on it.
    apply();
    KitWidget::rebuild();
}

void TableHeader::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    updateChips();
}

void TableHeader::updateChips()
{
    // With hasSelection set, the chips get 85% of the bar, leaving room for the pair: a bar 1000
    // wide gives them 850. The width is a snapshot, hence the call from resizeEvent().
    m_chips->setProps({.filters = m_props.activeFilters,
        .width = qRound(width() * (m_props.hasSelection ? 0.85 : 1.0)),
        .onRemove = [this](const QString &column) {
            if (m_props.onRemoveFilter)
                m_props.onRemoveFilter(column);
        }});
}

QSize TableHeader::sizeHint() const { return {KitWidget::sizeHint().width(), barHeight()}; }

void TableHeader::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the top corners are rounded; the bottom ones stay square.
    QPainterPath bar;
    const QRectF r(rect());
    const qreal radius = 16;
    bar.moveTo(r.left(), r.bottom() + 1);
    bar.lineTo(r.left(), r.top() + radius);
    bar.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    bar.lineTo(r.right() + 1 - radius, r.top());
    bar.quadTo(QPointF(r.right() + 1, r.top()), QPointF(r.right() + 1, r.top() + radius));
    bar.lineTo(r.right() + 1, r.bottom() + 1);
    bar.closeSubpath();
    p.fillPath(bar, d.primary);
    // Drawn after the bar, which would otherwise cover it; in a bar 50 high it runs from y 47 to
    // 50.
    p.fillRect(QRectF(0, height() - 3, width(), 3), d.primaryDark);
}

void TableHeader::showFilterDialog()
{
    // Without a builder, or when the builder returns null, the press opens nothing.
    if (!m_props.filterWidget)
        return;
    if (QWidget *dialog = m_props.filterWidget())
        showDialog(this, dialog);
}
