#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

class EmailServerBloc;
class EmailServerStepOneView;
class EmailServerStepTwoView;
class EmailServerStepperComponent;
class EmailServerSwitchComponent;
class QVBoxLayout;
class SettingsCard;
struct RouteContext;

// The page of "/email_server": one centred card with the stepper, the
// switch and the view of the current step, which is built anew whenever the
// step changes.
class EmailServerPage : public KitWidget
{
    Q_OBJECT

public:
    explicit EmailServerPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit EmailServerPage(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent = nullptr);

    const std::shared_ptr<EmailServerBloc> &bloc() const { return m_bloc; }
    SettingsCard *card() const { return m_card; }
    EmailServerStepperComponent *stepper() const { return m_stepper; }
    EmailServerSwitchComponent *switchComponent() const { return m_switch; }
    EmailServerStepOneView *stepOne() const;
    EmailServerStepTwoView *stepTwo() const;
    int shownStep() const { return m_step; }

    // The card's largest size for a step at a width class.
    static QSize cardSize(int step, WidthTier tier);

protected:
    void rebuild() override;

private:
    void showStep(int step);
    void sizeCard();

    std::shared_ptr<EmailServerBloc> m_bloc;
    SettingsCard *m_card;
    QVBoxLayout *m_cardLayout;
    EmailServerStepperComponent *m_stepper;
    EmailServerSwitchComponent *m_switch;
    QPointer<EmailServerStepOneView> m_stepOne;
    QPointer<EmailServerStepTwoView> m_stepTwo;
    int m_step = -1;
};
