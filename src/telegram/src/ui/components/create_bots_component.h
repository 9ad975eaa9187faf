#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

class DialogRoute;
class QVBoxLayout;
class SettingsCard;
class SwitchCore;
class TelegramBloc;
class TelegramState;
class TelegramStepOneView;
class TelegramStepTwoView;
class TelegramStepperComponent;
class UrlOpener;

// The card that creates bots: the stepper, the switch "Habilitar avisos
// por Telegram" and the view of the state's step, with the dialogs and
// toasts the states call for. It closes only the dialog it opened itself.
class CreateBotsComponent : public KitWidget
{
    Q_OBJECT

public:
    CreateBotsComponent(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener,
                        QWidget *parent = nullptr);
    ~CreateBotsComponent() override;

    SettingsCard *card() const { return m_card; }
    TelegramStepperComponent *stepper() const { return m_stepper; }
    SwitchCore *enabledSwitch() const { return m_switch; }
    TelegramStepOneView *stepOne() const;
    TelegramStepTwoView *stepTwo() const;
    int shownStep() const { return m_step; }
    // The dialog this card opened, while it is open.
    DialogRoute *openDialog() const;

    static inline const QString kSwitchLabel = QStringLiteral("Habilitar avisos por Telegram");

protected:
    void rebuild() override;

private:
    void apply(const std::shared_ptr<const TelegramState> &state);
    void react(const std::shared_ptr<const TelegramState> &state);
    void showStep(int step);
    void confirmDisable();
    void closeOwnDialog();
    void show(QWidget *popup, bool barrierDismissible);

    std::shared_ptr<TelegramBloc> m_bloc;
    std::shared_ptr<UrlOpener> m_urlOpener;
    SettingsCard *m_card;
    QVBoxLayout *m_cardLayout;
    TelegramStepperComponent *m_stepper;
    QWidget *m_stepperGap;
    SwitchCore *m_switch;
    QWidget *m_switchGap;
    QPointer<TelegramStepOneView> m_stepOne;
    QPointer<TelegramStepTwoView> m_stepTwo;
    int m_step = -1;
    QPointer<DialogRoute> m_dialog;
};
