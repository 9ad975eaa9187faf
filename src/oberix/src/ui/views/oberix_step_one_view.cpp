/*
 * Shows the form for the address and the two keys and passes what the user does on to the bloc as
 * events. States come back through apply(), which refills the fields except around a connection
 * test, and then updateControls() sets what can be used. Typing leads to updateControls() as well,
 * so the buttons follow the text without a new state. Sizes and fonts are set apart from this, in
 * rebuild(), from the current width tier. The constructor runs apply() and rebuild() last, because
 * both touch the fields and buttons it creates.
 */
#include "oberix/src/ui/views/oberix_step_one_view.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/ui/utils/domain_input_formatter.h"
#include "platform/bloc/bloc_subscription.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Oberix;

OberixStepOneView::OberixStepOneView(std::shared_ptr<OberixBloc> bloc, std::function<void(int)> openTutorial,
                                     QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_domainText(new TextController(this)),
      m_accessText(new TextController(this)), m_secretText(new TextController(this))
{
    setObjectName(QStringLiteral("OberixStepOneView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    m_intro = new QLabel(kText, this);
    m_intro->setWordWrap(true);
    m_intro->setAlignment(Qt::AlignJustify);
    outer->addWidget(m_intro);

    // Builds a field that starts disabled; the apply() at the end of the constructor enables it if
    // the model is enabled. Each edit rechecks the buttons, since they depend on the fields being
    // filled.
    const auto field = [this](const QString &label, TextController *controller, bool password,
                              std::vector<TextInputFormatter> formatters = {}) {
        auto *f = new TextFieldCore({.label = label,
                                     .inputFormatters = std::move(formatters),
                                     .controller = controller,
                                     .enabled = false,
                                     .isPassword = password,
                                     .width = fieldWidth(WidthTier::medium)},
                                    this);
        connect(f, &TextFieldCore::textEdited, this, [this] { updateControls(); });
        return f;
    };
    // The formatter is made before the field it belongs to, so it can't capture the field. It
    // looks up m_domain through the view when it is called, and gives cursor 0 once the view is
    // gone.
    QPointer<OberixStepOneView> self(this);
    m_domain = field(QStringLiteral("Alert Gateway IP/Domain"), m_domainText, false,
                     {DomainInputFormatter::forField([self]() -> int {
                         return self ? self->m_domain->editor()->cursorPosition() : 0;
                     })});
    m_domain->setObjectName(QStringLiteral("domainField"));
    // The complaint goes as soon as the address typed is whole.
    connect(m_domain, &TextFieldCore::textEdited, this, [this](const QString &text) {
        if (m_domain->errorText() && DomainInputFormatter::isIpv4Address(text))
            m_domain->clearError();
    });
    {
        // Props are replaced as a whole, so a copy is changed and set back; this keeps the label,
        // controller and formatter given above. The validator returns no value for a good address
        // and the message for a bad one.
        TextFieldCore::Props props = m_domain->props();
        props.keyboardType = KeyboardType::number;
        props.validator = [](const QString &text) -> std::optional<QString> {
            if (DomainInputFormatter::isIpv4Address(text))
                return std::nullopt;
            return kAddressError;
        };
        m_domain->setProps(std::move(props));
    }
    // This field has no controller and is left out of updateControls(), so it stays disabled
    // whatever the state says. Its text is the fixed port of the model.
    m_port = new TextFieldCore({.label = QStringLiteral("Alert Gateway Port"),
                                .enabled = false,
                                .width = fieldWidth(WidthTier::medium)},
                               this);
    m_port->setObjectName(QStringLiteral("portField"));
    m_port->setText(QString::number(OberixModel::kPort));
    m_access = field(QStringLiteral("Chave de Acesso"), m_accessText, true);
    m_access->setObjectName(QStringLiteral("accessKeyField"));
    m_secret = field(QStringLiteral("Chave Secreta"), m_secretText, true);
    m_secret->setObjectName(QStringLiteral("secretKeyField"));

    // Two fields to a row, address with port and access key with secret key. The rows are kept in
    // m_rows so that rebuild() can change their gap.
    for (auto [a, b] : {std::pair{m_domain, m_port}, std::pair{m_access, m_secret}}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(fieldGap(WidthTier::medium));
        row->addWidget(a, 0, Qt::AlignTop);
        row->addWidget(b, 0, Qt::AlignTop);
        row->addStretch(1);
        m_rows.append(row);
        outer->addLayout(row);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // Page 0 is the tutorial of this step. The button is not touched by updateControls() and so
    // can be pressed while the feature is off.
    m_tutorial = new ButtonCore({.label = QStringLiteral("Tutorial"),
                                 .onPressed =
                                     [openTutorial] {
                                         if (openTutorial)
                                             openTutorial(0);
                                     },
                                 .icon = QStringLiteral("assets/icons/information.svg"),
                                 .type = ButtonType::outline},
                                this);
    m_tutorial->setObjectName(QStringLiteral("tutorialButton"));
    // The callbacks hold the bloc weakly, so a button does not keep it alive; a press after it is
    // gone does nothing.
    std::weak_ptr<OberixBloc> weak = m_bloc;
    // The event carries no text from the form: an address typed but not yet saved is not handed to
    // the test.
    m_test = new ButtonCore({.label = QStringLiteral("Testar conexão"),
                             .onPressed =
                                 [weak] {
                                     if (auto holder = weak.lock())
                                         holder->add<TestConnectionEvent>();
                                 }},
                            this);
    m_test->setObjectName(QStringLiteral("testButton"));
    m_continue = new ButtonCore({.label = QStringLiteral("Salvar e continuar"),
                                 .onPressed =
                                     [self, weak] {
                                         auto holder = weak.lock();
                                         // The fields are checked again at the press, not just
                                         // through the button's enabled state.
                                         if (!self || !holder || !self->filled())
                                             return;
                                         // Only an address the link can use goes on.
                                         if (!self->m_domain->validate())
                                             return;
                                         // The typed texts travel with the event to page 1; the
                                         // view itself writes nothing into the model.
                                         holder->add<ChangePageEvent>(1, self->m_domainText->text(),
                                                                      self->m_accessText->text(),
                                                                      self->m_secretText->text());
                                     }},
                                this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    buttons->addWidget(m_tutorial);
    buttons->addWidget(m_test);
    buttons->addWidget(m_continue);
    outer->addLayout(buttons);

    blocListen<OberixBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    // The current state is applied by hand, so the fields are filled without waiting for the next
    // change.
    apply(m_bloc->state());
    rebuild();
}

void OberixStepOneView::apply(const std::shared_ptr<const OberixState> &state)
{
    m_enabled = state->model.isEnabled;
    const OberixModel &model = state->model;
    // A connection test tests what is saved and brings the saved model
    // back with its states, and with the form's state when it is stopped:
    // the address and keys the user typed stay as typed until they save or
    // leave.
    const OberixState *s = state.get();
    // A waiting, successful or failed test all count as test states and leave the typed text
    // alone.
    const bool testState = dynamic_cast<const TestingOberixConnectionState *>(s)
                           || dynamic_cast<const OberixConnectionSuccess *>(s)
                           || dynamic_cast<const OberixConnectionError *>(s);
    // m_testRunning still tells about the previous state here, so it must be read before the next
    // line changes it. When a running test is stopped, the form's state that follows is no test
    // state itself, but the flag is still true and the fields are kept. The flag then turns false,
    // and the next ordinary state fills the fields from the model again.
    const bool testing = testState || m_testRunning;
    m_testRunning = dynamic_cast<const TestingOberixConnectionState *>(s) != nullptr;
    if (!testing) {
        m_domainText->setText(model.domain);
        m_accessText->setText(model.accessKey);
        m_secretText->setText(model.secretKey);
        // A new model clears an old complaint about the address: one that is
        // whole, or none at all (nothing typed is nothing wrong yet).
        if (model.domain.isEmpty() || DomainInputFormatter::isIpv4Address(model.domain))
            m_domain->clearError();
    }
    // Runs after the texts are set, because the buttons depend on them, and for test states too,
    // because the enabled flag may have changed.
    updateControls();
}

// Asks only for some text in all three fields. An address such as "192.168" counts as filled and
// is stopped later by validate().
bool OberixStepOneView::filled() const
{
    return !m_domainText->text().isEmpty() && !m_accessText->text().isEmpty() && !m_secretText->text().isEmpty();
}

// Brings fields and buttons in line with m_enabled and the typed text. Props are set only where
// the enabled flag differs, so calling this on each keystroke leaves unchanged controls alone.
void OberixStepOneView::updateControls()
{
    for (TextFieldCore *f : {m_domain, m_access, m_secret}) {
        if (f->props().enabled != m_enabled) {
            TextFieldCore::Props props = f->props();
            props.enabled = m_enabled;
            f->setProps(std::move(props));
        }
    }
    const bool ready = m_enabled && filled();
    for (ButtonCore *button : {m_test, m_continue}) {
        if (button->props().enabled != ready) {
            ButtonCore::Props props = button->props();
            props.enabled = ready;
            button->setProps(std::move(props));
        }
    }
    // The test button disappears when the form is not ready, while the continue button stays in
    // sight, disabled.
    m_test->setVisible(ready);
}

// Applies everything that depends on the design or the width tier: the intro's font and colour,
// the field widths and the row gaps. The constructor's sizes for the medium tier are only starting
// values.
void OberixStepOneView::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = fromMedium() ? d.p1(d.text) : d.p2(d.text);
    m_intro->setFont(style.font(font()));
    QPalette pal = m_intro->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_intro->setPalette(pal);
    const int width = fieldWidth(tier());
    // The port field is in this list, unlike in updateControls(), because it has to keep the width
    // of the others.
    for (TextFieldCore *f : {m_domain, m_port, m_access, m_secret}) {
        if (f->props().width != width) {
            TextFieldCore::Props props = f->props();
            props.width = width;
            f->setProps(std::move(props));
        }
    }
    for (QLayout *row : std::as_const(m_rows))
        static_cast<QHBoxLayout *>(row)->setSpacing(fieldGap(tier()));
    KitWidget::rebuild();
}

void OberixStepOneView::showEvent(QShowEvent *event)
{
    // Sizes and colours are brought up to date before the base class handles the show.
    rebuild();
    KitWidget::showEvent(event);
}
