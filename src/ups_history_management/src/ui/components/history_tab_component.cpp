/*
 * Lays out the form shared by the history tabs and links it to the bloc and to the dialogs a tab
 * opens. The constructor builds only the switch row; a derived tab adds its own rows and then
 * calls follow(), which sends the current state and each later one through the virtual apply().
 * Dialogs are held as weak pointers, so one that has closed or been destroyed elsewhere simply
 * drops out.
 */
#include "ups_history_management/src/ui/components/history_tab_component.h"

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "platform/bloc/bloc_subscription.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/widgets/action_buttons.h"
#include "ups_history_management/src/ui/widgets/info_note.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// A QPointer turns null when its dialog is destroyed, so a route that is gone counts as closed and
// is never dereferenced.
bool isOpen(const QPointer<DialogRoute> &route)
{
    return route && !route->isClosed();
}

} // namespace

HistoryTabComponent::HistoryTabComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc, SwitchRow row,
                                         QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_form = new QWidget(this);
    outer->addWidget(m_form);
    outer->addStretch(1);
    m_layout = new QVBoxLayout(m_form);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);

    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(8);
    m_switch = new SwitchCore({.onChanged = [this](bool on) { switched(on); }, .label = row.label}, m_form);
    m_switch->setObjectName(row.objectName);
    m_note = new InfoNote(row.note, m_form);
    switchRow->addWidget(m_switch);
    switchRow->addWidget(m_note);
    switchRow->addStretch(1);
    m_layout->addLayout(switchRow);
}

HistoryTabComponent::~HistoryTabComponent()
{
    // The tab that would show their answers is going.
    disconnect(m_following);
    for (const QPointer<DialogRoute> &route : std::as_const(m_dialogs)) {
        if (isOpen(route))
            route->close();
    }
}

void HistoryTabComponent::addActions(std::function<void()> onClean, std::function<void()> onSave)
{
    m_actions = new ActionButtons(std::move(onClean), std::move(onSave), m_form);
    m_layout->addWidget(m_actions);
}

// Call this last in a derived constructor: apply() is pure virtual here and runs at once, so the
// derived tab's widgets must already exist. The first call passes false because that state was
// there before the tab.
void HistoryTabComponent::follow()
{
    m_form->hide();
    apply(m_bloc->state(), false);
    m_following =
        blocListen<UpsHistoryManagementBloc>(*m_bloc, this, [this](const auto &state) { apply(state, true); });
}

QList<DialogRoute *> HistoryTabComponent::openDialogs() const
{
    QList<DialogRoute *> open;
    std::copy_if(m_dialogs.begin(), m_dialogs.end(), std::back_inserter(open), isOpen);
    return open;
}

void HistoryTabComponent::track(DialogRoute *route, bool closeOthers)
{
    if (closeOthers) {
        for (const QPointer<DialogRoute> &open : std::as_const(m_dialogs)) {
            // The route being tracked may already be in the list, and must not be closed with the
            // others.
            if (isOpen(open) && open != route)
                open->close();
        }
    }
    m_dialogs.removeIf([](const QPointer<DialogRoute> &r) { return !isOpen(r); });
    m_dialogs.append(route);
}

void HistoryTabComponent::showSwitch()
{
    // Starting from the current props keeps the label and the callback given in the constructor.
    SwitchCore::Props props = m_switch->props();
    props.value = m_enabled;
    m_switch->setProps(std::move(props));
}

void HistoryTabComponent::showChoice(SelectCore *select, std::optional<QString> label, bool enabled,
                                     std::optional<std::vector<SelectListModel>> items)
{
    SelectCore::Props props = select->props();
    // Without items the select keeps its present list; the label is replaced either way, so
    // nullopt clears the one set before.
    if (items)
        props.items = std::move(*items);
    props.selectedLabel = std::move(label);
    props.enabled = enabled;
    select->setProps(std::move(props));
}

void HistoryTabComponent::setWidth(SelectCore *select, int width)
{
    SelectCore::Props props = select->props();
    if (props.width != width) {
        props.width = width;
        select->setProps(std::move(props));
    }
}

void HistoryTabComponent::rebuild()
{
    const AppDesign &d = design();
    const QFontMetrics metrics((fromMedium() ? d.p1() : d.p2()).font(font()));
    // The minimum follows the text in the current width class's font: a label 150 pixels wide
    // gives 214.
    m_switch->setMinimumWidth(metrics.horizontalAdvance(m_switch->props().label) + 64);
    KitWidget::rebuild();
}
