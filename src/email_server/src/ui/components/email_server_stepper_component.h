#pragma once

#include "app/core/ui/widgets/stepper_core.h"

#include <memory>

class EmailServerBloc;
class EmailServerState;

// The two-step header: "Configuração da conexão dos e-mails" and
// "Configurações dos Alertas". The first step is always reachable from the
// second; the second only while a record is stored and the switch is on.
class EmailServerStepperComponent : public StepperCore
{
    Q_OBJECT

public:
    explicit EmailServerStepperComponent(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent = nullptr);

    static inline const QString kFirstLabel = QStringLiteral("Configuração da conexão dos e-mails");
    static inline const QString kSecondLabel = QStringLiteral("Configurações dos Alertas");

    // What a tap on either step does now (for tests too).
    void tapFirst();
    void tapSecond();
    bool secondReachable() const;

private:
    Props propsOf(const EmailServerState &state);

    std::shared_ptr<EmailServerBloc> m_bloc;
};
