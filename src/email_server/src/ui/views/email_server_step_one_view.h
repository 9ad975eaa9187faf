#pragma once

#include "app/core/models/email_server_model.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class ButtonCore;
class CheckboxWithLabelCore;
#include "app/core/ui/popups/dialog_route.h"
class EmailChipsWidget;
class EmailServerBloc;
class EmailServerState;
class QLabel;
class TextController;
class TextFieldCore;

// Step 0: the SMTP server, the login and the recipients, with "Limpar",
// "Testar conexão SMTP" and "Salvar e continuar". Every SMTP-step state puts
// its record into the form; the test dialogs are this view's own (it closes
// only those, and those when it goes).
class EmailServerStepOneView : public KitWidget
{
    Q_OBJECT

public:
    explicit EmailServerStepOneView(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent = nullptr);
    ~EmailServerStepOneView() override;

    // The record as the form holds it now.
    EmailServerModel recordFromForm() const;

    TextFieldCore *serverField() const { return m_server; }
    TextFieldCore *portField() const { return m_port; }
    TextFieldCore *userField() const { return m_user; }
    TextFieldCore *passwordField() const { return m_password; }
    CheckboxWithLabelCore *sslCheckbox() const { return m_sslBox; }
    EmailChipsWidget *recipients() const { return m_chips; }
    ButtonCore *clearButton() const { return m_clear; }
    ButtonCore *testButton() const { return m_test; }
    ButtonCore *saveButton() const { return m_save; }
    DialogRoute *dialog() const { return m_dialog; }

    static int fieldWidth(WidthTier tier) { return tier == WidthTier::narrow ? 180 : 225; }

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;

private:
    void apply(const std::shared_ptr<const EmailServerState> &state);
    void putRecord(const EmailServerModel &model);
    void updateControls();
    void openDialog(QWidget *content, bool barrierDismissible);
    void closeDialog();
    bool formFilled() const;

    std::shared_ptr<EmailServerBloc> m_bloc;
    TextController *m_serverText;
    TextController *m_portText;
    TextController *m_userText;
    TextController *m_passwordText;
    bool m_ssl = false;
    QStringList m_recipients;
    bool m_enabled = false;

    QWidget *m_form;
    QList<QLabel *> m_headings;
    TextFieldCore *m_server;
    TextFieldCore *m_port;
    TextFieldCore *m_user;
    TextFieldCore *m_password;
    CheckboxWithLabelCore *m_sslBox;
    EmailChipsWidget *m_chips;
    ButtonCore *m_clear;
    ButtonCore *m_test;
    ButtonCore *m_save;
    QPointer<DialogRoute> m_dialog;
};
