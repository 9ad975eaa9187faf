/*
 * Picks the warning title; a type other than losingData gets the insufficient-memory text.
 */
#include "ups_history_management/src/interactor/models/save_feedback_type.h"

QString titleOf(SaveFeedbackType type)
{
    return type == SaveFeedbackType::losingData ? QStringLiteral("Atenção: As alterações podem causar perda de dados!")
                                                : QStringLiteral("Memória insuficiente");
}
