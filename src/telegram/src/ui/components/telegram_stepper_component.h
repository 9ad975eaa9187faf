#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <memory>

class QLabel;
class TelegramBloc;

// The two step headers, "Configurações\ndos Alertas" and "Criação e
// conexão\ncom o Telegram bot", joined by a line; both lead to their step
// while alerts are on and do nothing while they are off.
class TelegramStepperComponent : public KitWidget
{
    Q_OBJECT

public:
    TelegramStepperComponent(std::shared_ptr<TelegramBloc> bloc, std::function<void(int)> onStep,
                             QWidget *parent = nullptr);

    QWidget *firstStep() const { return m_firstHit; }
    QWidget *secondStep() const { return m_secondHit; }

    static inline const QString kFirstLabel = QStringLiteral("Configurações\ndos Alertas");
    static inline const QString kSecondLabel = QStringLiteral("Criação e conexão\ncom o Telegram bot");

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tap(int step);
    void layoutSteps();

    std::shared_ptr<TelegramBloc> m_bloc;
    std::function<void(int)> m_onStep;
    class TelegramStepMarker *m_first;
    class TelegramStepMarker *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    QWidget *m_firstHit;
    QWidget *m_secondHit;
};
