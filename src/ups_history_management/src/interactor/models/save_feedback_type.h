#pragma once

#include <QString>

// Why a recording save or switch-off waits for the user.
enum class SaveFeedbackType { losingData, notEnoughStorage };

// "Atenção: As alterações podem causar perda de dados!" or "Memória insuficiente".
QString titleOf(SaveFeedbackType type);
