#pragma once

#include "app/core/ui/oberix_popup/oberix_popup_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "oberix/src/ui/views/oberix_step_one_view.h"
#include "oberix/src/ui/views/oberix_step_two_view.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class OberixBloc;
class OberixController;
class QVBoxLayout;
class StepperComponent;
class SwitchCore;
struct RouteContext;

namespace Oberix {
class OberixState;
}

// The page of "/oberix": one card with the stepper, the switch and the view
// of the current step. It answers the states with the connection dialog,
// the switch-off question and error toasts; it closes only the dialogs it
// opened itself (the one open before the next, all of them when it goes).
class OberixPage : public KitWidget
{
    Q_OBJECT

public:
    explicit OberixPage(const RouteContext &context, QWidget *parent = nullptr);
    OberixPage(std::shared_ptr<OberixBloc> bloc, OberixController *controller, OberixPopupCore::Services popup,
               QVariantMap routeData, QWidget *parent = nullptr);
    ~OberixPage() override;

    const std::shared_ptr<OberixBloc> &bloc() const { return m_bloc; }
    StepperComponent *stepper() const { return m_stepper; }
    SwitchCore *switchCore() const { return m_switch; }
    OberixStepOneView *stepOne() const { return m_stepOne; }
    OberixStepTwoView *stepTwo() const { return m_stepTwo; }
    QWidget *card() const { return m_card; }
    int shownStep() const { return m_step; }
    // The dialog this page has open, if any.
    DialogRoute *dialog() const { return m_dialog; }

    static int cardMaxWidth(WidthTier tier) { return byTier(tier, 600, 700, 800); }

    static inline const QString kSwitchLabel = QStringLiteral("Habilitar sincronização com Oberix");
    static inline const QString kDisableTitle = QStringLiteral("Deseja desabilitar a funcionalidade?");
    static inline const QString kDisableText = QStringLiteral(
        "Todas configurações feitas não estarão em funcionamento enquanto a funcionalidade não estiver habilitada.");

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void react(const std::shared_ptr<const Oberix::OberixState> &state);
    void showStep(int step);
    void applySwitch();
    void openPopup(OberixEventStatus status, std::exception_ptr error);
    void openDisableQuestion();
    void openTutorial(int page);
    DialogRoute *open(QWidget *content, bool barrierDismissible);
    void closeDialog();
    void sizeCard();

    std::shared_ptr<OberixBloc> m_bloc;
    QPointer<OberixController> m_controller;
    OberixPopupCore::Services m_popupServices;
    QString m_focusField;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    StepperComponent *m_stepper;
    SwitchCore *m_switch;
    QPointer<OberixStepOneView> m_stepOne;
    QPointer<OberixStepTwoView> m_stepTwo;
    QPointer<DialogRoute> m_dialog;
    int m_step = -1;
};
