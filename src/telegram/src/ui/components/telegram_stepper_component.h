#pragma once

#include "app/core/ui/widgets/stepper_core.h"

#include <functional>
#include <memory>

class TelegramBloc;
class TelegramState;

// The two step headers, "Configurações\ndos Alertas" and "Criação e
// conexão\ncom o Telegram bot", joined by a line; both lead to their step
// while alerts are on and do nothing while they are off.
class TelegramStepperComponent : public StepperCore
{
    Q_OBJECT

public:
    TelegramStepperComponent(std::shared_ptr<TelegramBloc> bloc, std::function<void(int)> onStep,
                             QWidget *parent = nullptr);

    static inline const QString kFirstLabel = QStringLiteral("Configurações\ndos Alertas");
    static inline const QString kSecondLabel = QStringLiteral("Criação e conexão\ncom o Telegram bot");

private:
    Props propsOf(const TelegramState &state);
    void tap(int step);

    std::shared_ptr<TelegramBloc> m_bloc;
    std::function<void(int)> m_onStep;
};
