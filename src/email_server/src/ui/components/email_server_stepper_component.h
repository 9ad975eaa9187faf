#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class EmailServerBloc;
class QLabel;
class StepMarker;

// The two-step header: "Configuração da conexão dos e-mails" and
// "Configurações dos Alertas". The first step is always reachable from the
// second; the second only while a record is stored and the switch is on.
class EmailServerStepperComponent : public KitWidget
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
    QWidget *firstStep() const;
    QWidget *secondStep() const;

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSteps();

    std::shared_ptr<EmailServerBloc> m_bloc;
    StepMarker *m_first;
    StepMarker *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    QWidget *m_firstHit;
    QWidget *m_secondHit;
};
