/*
 * Shows the form for the trigger code and the source number and sends the test and save events to
 * the bloc. The model is read into the fields once, in the constructor; later states change only
 * whether the controls are enabled. Typed text therefore survives a connection test without the
 * special handling the first step needs. updateControls() runs after each edit and each state, and
 * rebuild() follows the width tier with the sizes of the first step. A focus asked for by the
 * route is served at the first show.
 */
#include "oberix/src/ui/views/oberix_step_two_view.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/ui/views/oberix_step_one_view.h"
#include "platform/bloc/bloc_subscription.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Oberix;

OberixStepTwoView::OberixStepTwoView(std::shared_ptr<OberixBloc> bloc, std::function<void(int)> openTutorial,
                                     QString focus, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_focus(std::move(focus)),
      m_triggerText(new TextController(this)), m_sourceText(new TextController(this))
{
    setObjectName(QStringLiteral("OberixStepTwoView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    m_intro = new QLabel(kText, this);
    m_intro->setWordWrap(true);
    m_intro->setAlignment(Qt::AlignJustify);
    outer->addWidget(m_intro);

    // Has to come before the fields are made, since they take their enabled flag and their text
    // from here.
    const OberixModel &model = m_bloc->state()->model;
    m_enabled = model.isEnabled;
    m_triggerText->setText(model.trigger);
    m_sourceText->setText(model.source);
    // Each edit rechecks the buttons, as they depend on both fields being filled.
    const auto field = [this](const QString &label, TextController *controller) {
        auto *f = new TextFieldCore({.label = label,
                                     .controller = controller,
                                     .enabled = m_enabled,
                                     .width = OberixStepOneView::fieldWidth(WidthTier::medium)},
                                    this);
        connect(f, &TextFieldCore::textEdited, this, [this] { updateControls(); });
        return f;
    };
    m_trigger = field(QStringLiteral("Código do Evento Acionador"), m_triggerText);
    m_trigger->setObjectName(QStringLiteral("triggerField"));
    m_source = field(QStringLiteral("Nº da Origem do Evento"), m_sourceText);
    m_source->setObjectName(QStringLiteral("sourceField"));
    m_row = new QHBoxLayout;
    m_row->setSpacing(OberixStepOneView::fieldGap(WidthTier::medium));
    m_row->addWidget(m_trigger, 0, Qt::AlignTop);
    m_row->addWidget(m_source, 0, Qt::AlignTop);
    m_row->addStretch(1);
    outer->addLayout(m_row);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // Page 1 is the tutorial of this step. The button stays usable while the feature is off.
    m_tutorial = new ButtonCore({.label = QStringLiteral("Tutorial"),
                                 .onPressed =
                                     [openTutorial] {
                                         if (openTutorial)
                                             openTutorial(1);
                                     },
                                 .icon = QStringLiteral("assets/icons/information.svg"),
                                 .type = ButtonType::outline},
                                this);
    m_tutorial->setObjectName(QStringLiteral("tutorialButton"));
    // Held weakly, so that the button callbacks do not keep the bloc alive.
    std::weak_ptr<OberixBloc> weak = m_bloc;
    // The event carries nothing from the form, so text typed but not saved is not handed to the
    // test.
    m_test = new ButtonCore({.label = QStringLiteral("Testar conexão"),
                             .onPressed =
                                 [weak] {
                                     if (auto holder = weak.lock())
                                         holder->add<TestConnectionEvent>();
                                 }},
                            this);
    m_test->setObjectName(QStringLiteral("testButton"));
    QPointer<OberixStepTwoView> self(this);
    m_save = new ButtonCore({.label = QStringLiteral("Salvar e conectar"),
                             .onPressed =
                                 [self, weak] {
                                     auto holder = weak.lock();
                                     // Covers a press that arrives after the view or the bloc is
                                     // gone, or with a field that is empty.
                                     if (!self || !holder || !self->filled())
                                         return;
                                     // The copy starts from the bloc's model at the moment of the
                                     // press, not from the one read in the constructor. This form
                                     // supplies only the last two values, the trigger and the
                                     // source, and leaves the first four unset.
                                     holder->add<SaveOberixSettingsEvent>(holder->state()->model.copyWith(
                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                         self->m_triggerText->text(), self->m_sourceText->text()));
                                 }},
                            this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_tutorial);
    buttons->addWidget(m_test);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);

    // Does not touch the texts: filling them here would overwrite what the user is typing whenever
    // a state arrives.
    blocListen<OberixBloc>(*m_bloc, this, [this](const auto &state) {
        m_enabled = state->model.isEnabled;
        updateControls();
    });
    updateControls();
    rebuild();
}

// Any text will do; neither field is checked for its form here.
bool OberixStepTwoView::filled() const { return !m_triggerText->text().isEmpty() && !m_sourceText->text().isEmpty(); }

// Sets props only on controls whose enabled flag differs from what it should be, so it can run on
// each keystroke.
void OberixStepTwoView::updateControls()
{
    for (TextFieldCore *f : {m_trigger, m_source}) {
        if (f->props().enabled != m_enabled) {
            TextFieldCore::Props props = f->props();
            props.enabled = m_enabled;
            f->setProps(std::move(props));
        }
    }
    const bool ready = m_enabled && filled();
    for (ButtonCore *button : {m_test, m_save}) {
        if (button->props().enabled != ready) {
            ButtonCore::Props props = button->props();
            props.enabled = ready;
            button->setProps(std::move(props));
        }
    }
    // The test button is hidden until the form is ready; the save button stays in sight, disabled.
    m_test->setVisible(ready);
}

// Applies the design's font and colour to the intro and the tier's width and gap to the fields,
// replacing the medium sizes the constructor started with.
void OberixStepTwoView::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = fromMedium() ? d.p1(d.text) : d.p2(d.text);
    m_intro->setFont(style.font(font()));
    QPalette pal = m_intro->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_intro->setPalette(pal);
    // Taken from the first step, so that the fields keep their size when the page moves from one
    // step to the other.
    const int width = OberixStepOneView::fieldWidth(tier());
    for (TextFieldCore *f : {m_trigger, m_source}) {
        if (f->props().width != width) {
            TextFieldCore::Props props = f->props();
            props.width = width;
            f->setProps(std::move(props));
        }
    }
    m_row->setSpacing(OberixStepOneView::fieldGap(tier()));
    KitWidget::rebuild();
}

void OberixStepTwoView::showEvent(QShowEvent *event)
{
    // Brings sizes and colours up to date before the base class handles the show.
    rebuild();
    KitWidget::showEvent(event);
    // The field the route asked for takes the focus once, on entry.
    if (!m_focus.isEmpty()) {
        // A name other than "trigger" and "source" gives no target and is dropped without effect.
        TextFieldCore *target = m_focus == QLatin1String("trigger") ? m_trigger
                                : m_focus == QLatin1String("source") ? m_source
                                                                      : nullptr;
        // Cleared at the first show even without a target, so a later show does not move the focus
        // away from where the user put it.
        m_focus.clear();
        if (target) {
            QPointer<QLineEdit> editor = target->editor();
            // The zero timer sets the focus from the event loop, after this show event has been
            // handled. The timer ends with the view, and the guarded pointer covers an editor that
            // is deleted in between.
            QTimer::singleShot(0, this, [editor] {
                if (editor)
                    editor->setFocus(Qt::OtherFocusReason);
            });
        }
    }
}
