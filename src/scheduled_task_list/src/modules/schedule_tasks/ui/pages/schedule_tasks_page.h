#pragma once

#include "scheduled_task_list/src/modules/schedule_tasks/interactor/states/schedule_tasks_state.h"
#include "scheduled_task_list/src/ui/components/task_form_page.h"

#include <memory>

class ButtonCore;
class EventMediator;
class GetConnectionStateService;
class GetStatusService;
class Navigator;
class ScheduleTasksBloc;
class TooltipCore;
struct RouteContext;

// The new-task page at "/scheduled_task_list/schedule_tasks/": the form, and
// "Info", "Cancelar", "Cancelar Evento Ativo" and the main button ("Executar
// Tarefa" for an immediate action, "Agendar Tarefa" otherwise). It follows
// the UPS connection (an immediate action needs it) and the running action,
// turns clicks into events of its state holder and shows each outcome once.
class ScheduleTasksPage : public TaskFormPage
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<ScheduleTasksBloc> bloc;
        std::shared_ptr<GetConnectionStateService> connection;
        std::shared_ptr<EventMediator> mediator;
        std::shared_ptr<GetStatusService> status;
        Navigator *navigator = nullptr;
    };

    static inline const QString nothingRunningText = QStringLiteral("Nenhum evento ativo para ser cancelado.");

    explicit ScheduleTasksPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit ScheduleTasksPage(Services services, QWidget *parent = nullptr);
    ~ScheduleTasksPage() override;

    const std::shared_ptr<ScheduleTasksBloc> &bloc() const { return m_services.bloc; }
    ButtonCore *infoButton() const { return m_info; }
    ButtonCore *cancelButton() const { return m_cancel; }
    ButtonCore *cancelEventButton() const { return m_cancelEvent; }
    ButtonCore *mainButton() const { return m_main; }
    TooltipCore *cancelEventTooltip() const { return m_cancelEventTip; }
    TooltipCore *mainTooltip() const { return m_mainTip; }
    bool isRunning() const { return m_running; }
    bool isConnected() const { return m_connected; }
    bool mainEnabled() const;
    // The values "Apagar tarefa existente" sends.
    const std::optional<TaskValues> &lastTask() const { return m_lastTask; }

protected:
    TaskFormComponent::Props formProps() override;
    void refresh() override;

private:
    void refreshButtons();
    void chooseFrequency(ScheduleFrequency frequency);
    void pressMain();
    void onState(const std::shared_ptr<const ScheduleTasksState> &state);

    Services m_services;
    ButtonCore *m_info = nullptr;
    ButtonCore *m_cancel = nullptr;
    ButtonCore *m_cancelEvent = nullptr;
    ButtonCore *m_main = nullptr;
    TooltipCore *m_cancelEventTip = nullptr;
    TooltipCore *m_mainTip = nullptr;
    bool m_running = false;
    bool m_connected = false;
    std::optional<TaskValues> m_lastTask;
};
