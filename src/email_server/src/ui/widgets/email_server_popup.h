#pragma once

#include "app/core/ui/popups/popup_core.h"
#include "email_server/src/interactor/models/email_server_test_status.h"

#include <functional>

// The test-mail dialog in its three looks: the question (initial), the mail
// on its way (testing: a disabled "Ok", no close icon) and the mail sent.
class EmailServerPopup : public PopupCore
{
    Q_OBJECT

public:
    EmailServerPopup(std::function<void()> onConfirm, EmailServerTestStatus status, const QString &title,
                     const QString &message, QWidget *parent = nullptr);

    EmailServerTestStatus status() const { return m_status; }
    static QSize imageSizeFor(WidthTier tier);

    static inline const QString kInitialTitle = QStringLiteral("Deseja testar conexão SMTP?");
    static inline const QString kInitialMessage =
        QStringLiteral("Enviaremos um e-mail teste para os e-mails destinatários adicionados. Confira a caixa de "
                       "entrada e de Spam após o envio.");

protected:
    void rebuild() override;

private:
    static Props propsFor(std::function<void()> onConfirm, EmailServerTestStatus status, const QString &title,
                          const QString &message);
    static QWidget *contentFor(EmailServerTestStatus status);

    EmailServerTestStatus m_status;
};
