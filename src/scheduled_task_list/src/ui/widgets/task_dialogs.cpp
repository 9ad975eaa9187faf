/*
 * Builds the warning popups of the task pages, each with one button that runs the caller's action
 * and one that only closes. The public functions fill in the texts, and popup() wires the buttons
 * so they find their dialog at click time. The popups are created without a parent, so the caller
 * has to place them in a dialog.
 */
#include "scheduled_task_list/src/ui/widgets/task_dialogs.h"

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"

#include <memory>

namespace {

// A popup whose buttons act on the dialog that holds it.
PopupCore *popup(PopupCore::Props props, std::function<void()> onConfirm, bool confirmIsSecondary = false)
{
    // The callbacks go into the props before the popup exists, so they share a slot that is filled
    // once it has been created. The slot holds a plain pointer and does not own the popup.
    auto holder = std::make_shared<PopupCore *>(nullptr);
    auto close = [holder] {
        if (*holder) {
            // Outside a dialog there is no route, and closing does nothing.
            if (DialogRoute *route = DialogRoute::of(*holder))
                route->close();
        }
    };
    auto confirm = [close, onConfirm = std::move(onConfirm)] {
        // An empty callback is allowed: the button then just closes. Otherwise the action runs
        // first, while the dialog is still open.
        if (onConfirm)
            onConfirm();
        close();
    };
    props.status = PopupStatus::warning;
    props.onClose = close;
    if (confirmIsSecondary) {
        props.onSecondary = confirm;
        props.onPrimary = close;
    } else {
        props.onSecondary = close;
        props.onPrimary = confirm;
    }
    *holder = new PopupCore(std::move(props));
    return *holder;
}

bool isBatteryTest(ScheduleEvent event)
{
    // Any event not named here gets the shutdown and restart text in warning(), so a new battery
    // test has to be added.
    return event == ScheduleEvent::quickTest || event == ScheduleEvent::minutesTest
        || event == ScheduleEvent::lowBatteryTest;
}

} // namespace

namespace TaskDialogs {

PopupCore *warning(ScheduleEvent event, const QString &confirmText, std::function<void()> onConfirm)
{
    PopupCore::Props props;
    if (isBatteryTest(event)) {
        props.title = QStringLiteral("Atenção com testes de bateria!");
        props.subtitle = QStringLiteral(
            "Para realizar os Testes de Bateria, certifique-se de que a carga está completa. O teste até autonomia "
            "baixa pode levar horas, então escolha um bom momento e mantenha o sistema aberto, mesmo em segundo "
            "plano, durante a execução.");
    } else {
        props.title = QStringLiteral("Atenção com desligar ou reiniciar PC/UPS!");
        props.subtitle = QStringLiteral(
            " Eventos de desligamento ou reinício do PC ou UPS não geram notificações após sua execução, pois a "
            "conexão com o software é interrompida. Para garantir que os eventos agendados sejam realizados "
            "corretamente, mantenha o software aberto, mesmo em segundo plano.");
    }
    props.secondaryText = QStringLiteral("Cancelar");
    props.primaryText = confirmText;
    return popup(std::move(props), std::move(onConfirm));
}

PopupCore *beepInfo(std::function<void()> onConfirm)
{
    PopupCore::Props props;
    props.title = QStringLiteral("Atenção com o estado do bipe!");
    props.subtitle = QStringLiteral("Caso o bipe já esteja no estado configurado no agendamento esta tarefa não será "
                                    "executada e nenhum registro será adicionado ao Histórico de Eventos e Falhas.");
    props.secondaryText = QStringLiteral("Cancelar");
    props.primaryText = QStringLiteral("Agendar evento");
    return popup(std::move(props), std::move(onConfirm));
}

PopupCore *dateUnavailable(std::function<void()> onReplace)
{
    PopupCore::Props props;
    props.title = QStringLiteral("Esta data ou horário não estão disponíveis!");
    props.subtitle = QStringLiteral("Já existe uma tarefa na data ou horário que você selecionou, delete a tarefa "
                                    "existente ou altere o agendamento desta tarefa para continuar.");
    props.secondaryText = QStringLiteral("Apagar tarefa existente");
    props.primaryText = QStringLiteral("Alterar agendamento");
    // The last argument swaps the roles: the secondary button, "Apagar tarefa existente", runs
    // onReplace, and the primary one only closes so the schedule can be changed.
    return popup(std::move(props), std::move(onReplace), true);
}

} // namespace TaskDialogs
