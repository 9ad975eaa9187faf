#pragma once

#include "scheduled_task_list/src/modules/edit_tasks/interactor/states/edit_tasks_state.h"
#include "scheduled_task_list/src/ui/components/task_form_page.h"

#include <memory>

class ButtonCore;
class EditTasksBloc;
class GetStatusService;
class LoadingListCore;
class Navigator;
class QLabel;
class QStackedLayout;
class TooltipCore;
struct RouteContext;

// The edit-task page at "/scheduled_task_list/edit_tasks/<id>": loads the
// row, fills the form (without "Imediatamente") and, on "Agendar Tarefa",
// rewrites the row by its id. While loading it shows the list loader in a band, and a
// failed load shows its message instead of the form.
class EditTasksPage : public TaskFormPage
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<EditTasksBloc> bloc;
        std::shared_ptr<GetStatusService> status;
        Navigator *navigator = nullptr;
    };

    EditTasksPage(const RouteContext &context, QWidget *parent = nullptr);
    // `id` is the route's text (none when absent).
    EditTasksPage(Services services, std::optional<QString> id, QWidget *parent = nullptr);
    ~EditTasksPage() override;

    const std::shared_ptr<EditTasksBloc> &bloc() const { return m_services.bloc; }
    ButtonCore *infoButton() const { return m_info; }
    ButtonCore *cancelButton() const { return m_cancel; }
    ButtonCore *mainButton() const { return m_main; }
    TooltipCore *mainTooltip() const { return m_mainTip; }
    QLabel *messageLabel() const { return m_message; }
    bool showsForm() const;
    bool showsLoading() const;
    LoadingListCore *loadingIndicator() const { return m_spinner; }
    bool mainEnabled() const;

protected:
    TaskFormComponent::Props formProps() override;
    void refresh() override;
    void rebuild() override;

private:
    void chooseFrequency(ScheduleFrequency frequency);
    void fill(const TaskModel &task);
    void onState(const std::shared_ptr<const EditTasksState> &state);

    Services m_services;
    QString m_id;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    LoadingListCore *m_spinner = nullptr;
    QWidget *m_error = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_formPage = nullptr;
    ButtonCore *m_info = nullptr;
    ButtonCore *m_cancel = nullptr;
    ButtonCore *m_main = nullptr;
    TooltipCore *m_mainTip = nullptr;
};
