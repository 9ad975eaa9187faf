/*
 * Gives the title, the text and the refusal flag for an alert. Only the alert about a battery that
 * is not full refuses the action; the other two ask the user to confirm it. The state holder
 * matches this by sending no action along with the refusing alert.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/models/schedule_task_alerts.h"

ScheduleTaskAlert ScheduleTaskAlert::of(ScheduleTaskAlerts alert)
{
    switch (alert) {
    case ScheduleTaskAlerts::notFullyRechargedAlert:
        return {QStringLiteral("Bateria insuficiente para realizar o teste!"),
                QStringLiteral("Os testes de bateria só podem ser realizados com a bateria em 100%"), true};
    case ScheduleTaskAlerts::lowBatteryTestAlert:
        return {QStringLiteral("Atenção com testes até autonomia baixa!"),
                QStringLiteral("O Teste de Bateria até Autonomia Baixa pode levar horas, afetando o funcionamento do "
                               "UPS durante sua execução. É importante separar um bom momento para realizar este "
                               "teste, para que nenhuma outra funcionalidade do UPS seja afetada enquanto ele ocorre."),
                false};
    case ScheduleTaskAlerts::shutdownAlert:
        break;
    }
    // The shutdown alert is returned after the switch so that a path with no matching case still
    // returns a value. As the switch has no default, a compiler can warn when a new alert has no
    // case.
    return {QStringLiteral("Atenção com desligar e reiniciar o UPS!"),
            QStringLiteral("Ao reiniciar ou desligar o Nobreak, ele deixará de proteger seus equipamentos contra quedas "
                           "de energia, oscilações ou surtos até ser religado. Só prossiga se você tiver certeza de que "
                           "a rede elétrica está ou estará estável."),
            false};
}
