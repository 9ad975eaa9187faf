#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

#include "app/core/ui/popups/dialog_route.h"
class EmailServerBloc;
class QLabel;
class SwitchCore;

// "Habilitar avisos por e-mail" with the hint of the step under it. Turning
// it off with a record stored asks first ("Deseja desabilitar a
// funcionalidade?"); the dialog is this component's own and it closes only
// that one.
class EmailServerSwitchComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit EmailServerSwitchComponent(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent = nullptr);
    ~EmailServerSwitchComponent() override;

    static inline const QString kLabel = QStringLiteral("Habilitar avisos por e-mail");
    static inline const QString kStepZeroHint = QStringLiteral(
        "Preencha todos os campos para testar conexão SMTP e prosseguir para Configurações de Alertas.");
    static inline const QString kStepOneHint =
        QStringLiteral("Selecione os alertas que deseja enviar para os e-mails abaixo.");
    static inline const QString kConfirmTitle = QStringLiteral("Deseja desabilitar a funcionalidade?");
    static inline const QString kConfirmSubtitle = QStringLiteral(
        "Todas configurações feitas não estarão em funcionamento enquanto a funcionalidade não estiver habilitada.");

    SwitchCore *switchCore() const { return m_switch; }
    QLabel *hint() const { return m_hint; }
    DialogRoute *confirmation() const { return m_dialog; }

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;

private:
    void apply();
    void openConfirmation();

    std::shared_ptr<EmailServerBloc> m_bloc;
    SwitchCore *m_switch;
    QLabel *m_hint;
    QPointer<DialogRoute> m_dialog;
};
