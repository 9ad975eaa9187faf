/*
 * Picks the close dialog's title, message, button texts and style for a given status. The "_" in
 * the two warnings is returned as it stands and is not filled in here.
 */
#include "app/root/application_closing_status.h"

// The secondary button means shutting down in all three cases, but the primary one changes: it
// only closes the application for none and testInProgress, and cancels the event and shuts down
// for shutdownInProgress.
ApplicationClosingTexts closingTexts(ApplicationClosingStatus status)
{
    switch (status) {
    case ApplicationClosingStatus::testInProgress:
        return {QStringLiteral("O evento pode não ser registrado!"),
                QStringLiteral("Encerrar o sistema não interromperá o evento _ em andamento, mas pode comprometer o "
                               "registro de seu resultado. Deseja continuar?"),
                QStringLiteral("Apenas fechar aplicação"), QStringLiteral("Encerrar mesmo assim"), PopupStatus::warning};
    case ApplicationClosingStatus::shutdownInProgress:
        return {QStringLiteral("Um evento está em andamento!"),
                QStringLiteral("Encerrar o sistema não interromperá o evento _ em andamento. Deseja continuar?"),
                QStringLiteral("Cancelar evento e Encerrar"), QStringLiteral("Encerrar mesmo assim"),
                PopupStatus::warning};
    // Leaves the switch for the plain texts below, which also serve a value outside the
    // enumerators.
    case ApplicationClosingStatus::none:
        break;
    }
    return {QStringLiteral("Deseja fechar ou encerrar a aplicação?"),
            QStringLiteral("Fechar a aplicação permite que o software continue seus trabalhos e comunicações em "
                           "segundo plano; encerrá-la não permite isso, fazendo com que todos os processos e "
                           "comunicações sejam finalizados ao encerrar."),
            QStringLiteral("Fechar a aplicação"), QStringLiteral("Encerrar a aplicação"), PopupStatus::success};
}
