/*
 * Lays out a form for an SMTP server's address, port, login, SSL choice and recipients, and ties
 * it to an EmailServerBloc in both directions. Button presses send events to the bloc, with the
 * form gathered into an EmailServerModel for a test or a save. The bloc's states come back through
 * apply, which fills the fields, sets what is enabled and shows snackbars or dialogs. The texts
 * live in the controllers, the SSL choice and the recipients in members of the view. One dialog at
 * a time is tracked, and it closes with the view.
 */
#include "email_server/src/ui/views/email_server_step_one_view.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/ui/widgets/email_chips_widget.h"
#include "email_server/src/ui/widgets/email_server_popup.h"
#include "email_server/src/ui/widgets/email_text_field.h"
#include "platform/bloc/bloc_subscription.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The port takes digits only, 1 to 65535: no leading zero, nothing longer.
QString portFormatter(const QString &oldText, const QString &newText)
{
    // An empty text passes, so the field can be cleared before a new port is typed; formFilled
    // then keeps the test and save buttons off.
    if (newText.isEmpty())
        return newText;
    for (const QChar c : newText) {
        // isDigit also accepts digits of other scripts, so the second test keeps the text to
        // ASCII. One bad character refuses the whole edit: pasting 25a over 25 leaves 25.
        if (!c.isDigit() || c.unicode() > 0x7f)
            return oldText;
    }
    // The length is tested before the number is read, so toInt sees at most five digits and can't
    // overflow. 65535 passes; 65536 and 70000 have five digits but are above the limit, so the old
    // text comes back.
    if (newText.startsWith(QLatin1Char('0')) || newText.size() > 5 || newText.toInt() > 65535)
        return oldText;
    return newText;
}

} // namespace

EmailServerStepOneView::EmailServerStepOneView(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_serverText(new TextController(this)),
      m_portText(new TextController(this)), m_userText(new TextController(this)),
      m_passwordText(new TextController(this))
{
    setObjectName(QStringLiteral("EmailServerStepOneView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("emailServerForm"));
    auto *columns = new QHBoxLayout(m_form);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(24);
    const auto column = [this, columns](const QString &heading) {
        auto *box = new QVBoxLayout;
        box->setSpacing(8);
        auto *label = new QLabel(heading, m_form);
        m_headings.append(label);
        box->addWidget(label);
        columns->addLayout(box);
        return box;
    };
    // Each field starts at the medium width, which rebuild replaces with the one for the current
    // tier, and calls updateControls on an edit so that the test and save buttons follow what is
    // typed.
    const auto field = [this](const QString &label, TextController *controller, bool password,
                              std::vector<TextInputFormatter> formatters = {}) {
        auto *f = new TextFieldCore({.label = label,
                                     .inputFormatters = std::move(formatters),
                                     .controller = controller,
                                     .isPassword = password,
                                     .width = fieldWidth(WidthTier::medium)},
                                    m_form);
        connect(f, &TextFieldCore::textEdited, this, [this] { updateControls(); });
        return f;
    };

    QVBoxLayout *connection = column(QStringLiteral("Conexão"));
    m_server = field(QStringLiteral("Servidor de E-mail"), m_serverText, false);
    m_server->setObjectName(QStringLiteral("serverField"));
    m_port = field(QStringLiteral("Porta SMTP"), m_portText, false, {&portFormatter});
    m_port->setObjectName(QStringLiteral("portField"));
    m_sslBox = new CheckboxWithLabelCore({.label = QStringLiteral("Habilitar SSL")}, m_form);
    m_sslBox->setObjectName(QStringLiteral("sslCheckbox"));
    connection->addWidget(m_server);
    connection->addWidget(m_port);
    connection->addWidget(m_sslBox, 0, Qt::AlignLeft);
    connection->addStretch(1);

    QVBoxLayout *login = column(QStringLiteral("Autenticação"));
    m_user = field(QStringLiteral("Usuário SMTP"), m_userText, false);
    m_user->setObjectName(QStringLiteral("userField"));
    m_password = field(QStringLiteral("Senha SMTP"), m_passwordText, true);
    m_password->setObjectName(QStringLiteral("passwordField"));
    login->addWidget(m_user);
    login->addWidget(m_password);
    login->addStretch(1);

    QVBoxLayout *mail = column(QStringLiteral("Configurações do e-mail"));
    // The callback copies the whole list into m_recipients, because formFilled and recordFromForm
    // read that member and not the widget.
    m_chips = new EmailChipsWidget({.onChanged =
                                        [this](const QStringList &emails) {
                                            m_recipients = emails;
                                            updateControls();
                                        },
                                    .enabled = false},
                                   m_form);
    mail->addWidget(m_chips);
    mail->addStretch(1);
    columns->addStretch(1);
    outer->addWidget(m_form);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // The parameter was moved from in the initialiser list, so m_bloc is the pointer to use here.
    // The weak copy lets the clear button's callback reach the bloc without prolonging its life.
    std::weak_ptr<EmailServerBloc> weak = m_bloc;
    m_clear = new ButtonCore({.label = QStringLiteral("Limpar"),
                              .onPressed =
                                  [weak] {
                                      if (auto bloc = weak.lock())
                                          bloc->add<ClearStepOneEvent>();
                                  },
                              .type = ButtonType::outline},
                             this);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_test = new ButtonCore({.label = QStringLiteral("Testar conexão SMTP"),
                             .onPressed =
                                 [this] {
                                     m_bloc->add<OpenEmailServerPopupEvent>(recordFromForm());
                                 }},
                            this);
    m_test->setObjectName(QStringLiteral("testButton"));
    m_save = new ButtonCore({.label = QStringLiteral("Salvar e continuar"),
                             .onPressed =
                                 [this] {
                                     // A field that fails its validator stops the save before any
                                     // event is sent. That the button is enabled says only that
                                     // nothing is empty, not that the contents are valid.
                                     if (TextFieldCore::validateAll(m_form))
                                         m_bloc->add<SaveEmailServerSettingsEvent>(recordFromForm());
                                 }},
                            this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_clear);
    buttons->addWidget(m_test);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // The order matters: apply reaches into the fields, chips and buttons, so they must exist by
    // now, and the listener stands before the load event is added so that the states it leads to
    // reach the form. The current state is applied by hand, so the form doesn't wait for the next
    // one.
    blocListen<EmailServerBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    apply(m_bloc->state());
    rebuild();
    m_bloc->add<LoadEmailServerSettingsEvent>();
}

EmailServerStepOneView::~EmailServerStepOneView() { closeDialog(); }

EmailServerModel EmailServerStepOneView::recordFromForm() const
{
    EmailServerModel model;
    model.server = m_serverText->text();
    // The field takes only 1 to 65535; an empty field reads as 0.
    model.port = m_portText->text().toInt();
    model.username = m_userText->text();
    model.password = m_passwordText->text();
    model.ssl = m_ssl;
    model.recipients = m_recipients;
    return model;
}

// Overwrites what the form holds, unsaved edits included. The port makes a round trip: 0 or less
// shows as an empty field, which recordFromForm reads back as 0.
void EmailServerStepOneView::putRecord(const EmailServerModel &model)
{
    m_serverText->setText(model.server);
    m_portText->setText(model.port > 0 ? QString::number(model.port) : QString());
    m_userText->setText(model.username);
    m_passwordText->setText(model.password);
    m_ssl = model.ssl;
    // Long texts show from their start.
    for (TextFieldCore *f : {m_server, m_port, m_user, m_password}) {
        if (!f->editor()->hasFocus())
            f->editor()->setCursorPosition(0);
    }
    // The chips always show the record's recipients.
    m_recipients = model.recipients;
    // setEmails doesn't call onChanged, which is why m_recipients is set by hand just above.
    m_chips->setEmails(model.recipients);
}

bool EmailServerStepOneView::formFilled() const
{
    return !m_serverText->text().isEmpty() && !m_portText->text().isEmpty() && !m_userText->text().isEmpty() &&
           !m_passwordText->text().isEmpty() && !m_recipients.isEmpty();
}

// Pushes m_enabled, m_ssl and the readiness of the form into the widgets. It has to run after a
// change to the texts, m_ssl, m_recipients or m_enabled, or the buttons would show the former
// state.
void EmailServerStepOneView::updateControls()
{
    for (TextFieldCore *f : {m_server, m_port, m_user, m_password}) {
        TextFieldCore::Props props = f->props();
        // This runs on every edit, so a field is given new props only when its enabled flag really
        // changes.
        if (props.enabled != m_enabled) {
            props.enabled = m_enabled;
            f->setProps(std::move(props));
        }
    }
    m_sslBox->setProps({.onChanged =
                            [this](bool value) {
                                m_ssl = value;
                                updateControls();
                            },
                        .value = m_ssl,
                        .label = QStringLiteral("Habilitar SSL"),
                        .enabled = m_enabled});
    // setProps replaces the chips' props as a whole, so the callback has to be passed again;
    // without it, later changes would no longer reach m_recipients.
    m_chips->setProps({.onChanged =
                           [this](const QStringList &emails) {
                               m_recipients = emails;
                               updateControls();
                           },
                       .enabled = m_enabled});
    const bool ready = m_enabled && formFilled();
    for (ButtonCore *button : {m_test, m_save}) {
        ButtonCore::Props props = button->props();
        props.enabled = ready;
        button->setProps(std::move(props));
    }
}

void EmailServerStepOneView::apply(const std::shared_ptr<const EmailServerState> &state)
{
    // This state is dropped before m_enabled is read, so it can't switch the form on or off.
    if (dynamic_cast<const PreventiveDisableAlertState *>(state.get()))
        return;
    m_enabled = state->isEnabled;
    const auto *settings = dynamic_cast<const EmailServerSettingsState *>(state.get());
    if (!settings) {
        updateControls();
        return;
    }
    // The record goes in first, because updateControls works out the buttons from the texts and
    // the recipients.
    putRecord(settings->model);
    updateControls();

    if (const auto *error = dynamic_cast<const EmailServerSettingsErrorState *>(state.get())) {
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (dynamic_cast<const SaveEmailServerSettings *>(state.get())) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Configurações salvas com sucesso."));
    } else if (dynamic_cast<const TestEmailServerState *>(state.get())) {
        // The popup is handed to the dialog, so its callback holds the view through a QPointer and
        // does nothing once the view is gone. The form is read at the press, not when the popup
        // opens.
        QPointer<EmailServerStepOneView> self(this);
        auto *popup = new EmailServerPopup(
            [self] {
                if (!self)
                    return;
                self->closeDialog();
                self->m_bloc->add<TestEmailServerConnectionEvent>(self->recordFromForm());
            },
            EmailServerTestStatus::initial, QString(), QString());
        openDialog(popup, false);
    } else if (const auto *testing = dynamic_cast<const TestingEmailServerState *>(state.get())) {
        closeDialog();
        openDialog(new EmailServerPopup({}, testing->status, testing->title, testing->message), true);
    } else if (const auto *failed = dynamic_cast<const TestingEmailServerErrorState *>(state.get())) {
        closeDialog();
        openDialog(new EmailErrorPopupCore(failed->error), true);
    }
}

// Closes the former dialog before showing the new one: m_dialog can track only one, and the former
// would otherwise stay open out of the view's reach.
void EmailServerStepOneView::openDialog(QWidget *content, bool barrierDismissible)
{
    closeDialog();
    DialogOptions options;
    options.barrierDismissible = barrierDismissible;
    m_dialog = showDialog(this, content, options);
}

void EmailServerStepOneView::closeDialog()
{
    // m_dialog is a QPointer and turns null when the route is deleted elsewhere, so this does
    // nothing when no dialog is left and may be called twice.
    if (m_dialog)
        m_dialog->close();
    m_dialog = nullptr;
}

void EmailServerStepOneView::rebuild()
{
    const AppDesign &d = design();
    const TextStyle heading = fromMedium() ? d.p1(d.text, 700) : d.p2(d.text, 700);
    for (QLabel *label : std::as_const(m_headings)) {
        label->setFont(heading.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, d.text);
        label->setPalette(pal);
    }
    // 225 from medium up, 180 when narrow. The current props are copied and only the width is
    // changed, so the enabled flag set by updateControls survives.
    const int width = fieldWidth(tier());
    for (TextFieldCore *f : {m_server, m_port, m_user, m_password}) {
        TextFieldCore::Props props = f->props();
        if (props.width != width) {
            props.width = width;
            f->setProps(std::move(props));
        }
    }
    KitWidget::rebuild();
}

void EmailServerStepOneView::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
