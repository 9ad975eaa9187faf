#pragma once

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/list_screen/filter_panel.h"
#include "scheduled_task_list/src/interactor/models/scheduled_tasks_filters.h"

#include <QPointer>
#include <QStringList>

#include <optional>

namespace ScheduledTaskList {

// "Evento": the actions a task list filters on; no test while the chosen
// frequency is daily (a test never runs daily).
class EventFilter : public SelectCore
{
    Q_OBJECT

public:
    static const QStringList options;

    EventFilter(const std::optional<QString> &current, const std::optional<QString> &frequency,
                std::function<void(const QString &)> onChosen, QWidget *parent = nullptr);

    // The chosen frequency changed: the options follow it.
    void setFrequency(const std::optional<QString> &frequency, const std::optional<QString> &current);
    static std::vector<SelectListModel> itemsFor(const std::optional<QString> &frequency);

private:
    std::function<void(const QString &)> m_onChosen;
};

// "Frequência": how often the tasks run; no daily while a test is chosen.
class FrequencyFilter : public SelectCore
{
    Q_OBJECT

public:
    static const QStringList options;

    FrequencyFilter(const std::optional<QString> &current, const std::optional<QString> &event,
                    std::function<void(const QString &)> onChosen, QWidget *parent = nullptr);

    void setEvent(const std::optional<QString> &event, const std::optional<QString> &current);
    static std::vector<SelectListModel> itemsFor(const std::optional<QString> &event);

private:
    std::function<void(const QString &)> m_onChosen;
};

} // namespace ScheduledTaskList

// The task list's filter panel: the range of execution times, then
// "Evento" and "Frequência".
class ScheduledTasksFilter : public FilterPanel<ScheduledTasksFilters>
{
public:
    ScheduledTasksFilter(ScheduledTasksFilterMap initial, Apply apply);

    // The dialog to show.
    FilterCore *build();

    ScheduledTaskList::EventFilter *eventFilter() const { return m_eventFilter; }
    ScheduledTaskList::FrequencyFilter *frequencyFilter() const { return m_frequencyFilter; }

    // How the map's entries are queried: a date bound selects by execution
    // time; the others as they stand (a minutes-test option is a `like`,
    // which selects every minutes test).
    static FilterQuery toQuery(ScheduledTasksFilters slot, const FilterType &filter);

    static FilterType eventFilterType(const QString &option);
    static FilterType frequencyFilterType(const QString &option);

    void chooseEvent(const QString &option);
    void chooseFrequency(const QString &option);

private:
    std::optional<QString> valueOf(ScheduledTasksFilters slot) const;

    QPointer<ScheduledTaskList::EventFilter> m_eventFilter;
    QPointer<ScheduledTaskList::FrequencyFilter> m_frequencyFilter;
};
