/*
 * Shows the shutdown settings as a form and passes the user's actions to the bloc as events. Data
 * comes in one way: the constructor subscribes, asks for a load, and apply copies each loaded
 * state into the text controllers, the switch and the cancel button. It goes out through save,
 * which checks the three fields and sends one entity built from the same controllers. The outcome
 * of a save comes back as a later state and is shown as a snackbar, so save itself never reports
 * success.
 */
#include "shutdown/src/ui/pages/shutdown_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/core/ui/widgets/settings_card.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "shutdown/src/interactor/shutdown_bloc.h"
#include "shutdown/src/ui/components/shutdown_form_field.h"
#include "shutdown/src/utils/shutdown_validators.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Shutdown;

ShutdownPage::ShutdownPage(const RouteContext &context, QWidget *parent)
    : ShutdownPage(context.get<ShutdownBloc>(), parent)
{
}

// The three controllers are children of the page and hold the texts; the fields only point to
// them. They are made before the fields, which take the pointers in their props, and apply and
// save work on the controllers directly.
ShutdownPage::ShutdownPage(std::shared_ptr<ShutdownBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_computerText(new TextController(this)),
      m_upsText(new TextController(this)), m_warningText(new TextController(this))
{
    setObjectName(QStringLiteral("ShutdownPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(16, this);
    m_card->setObjectName(QStringLiteral("shutdownCard"));
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(32, 32, 32, 32);
    m_title = new KitLabel(
        QStringLiteral("Configurar Shutdown"),
        [](const AppDesign &d, WidthTier t) {
            return t == WidthTier::wide ? d.h3(d.text, 700) : t == WidthTier::medium ? d.h4(d.text, 700)
                                                                                     : d.p1(d.text, 700);
        },
        false, m_card);
    // The props stay empty here because setSwitch, called at the end of the constructor, supplies
    // value, label and callback.
    m_switch = new SwitchCore({}, m_card);
    m_switch->setObjectName(QStringLiteral("enableSwitch"));

    // The form starts from the holder's initial entity: switch off, "0"s.
    m_computerText->setText(QStringLiteral("0"));
    m_upsText->setText(QStringLiteral("0"));
    m_warningText->setText(QStringLiteral("0"));
    m_computer = new ShutdownFormField(
        {.question = QStringLiteral(
             "Após ocorrer uma falha na rede elétrica, quanto tempo o UPS deve operar em modo bateria antes de "
             "iniciar o processo de desligamento/shutdown do seu computador?"),
         .note = QStringLiteral("O desligamento só é realizado de fato no final do tempo definido neste campo, os "
                                "eventos não serão executados até o fim desse período."),
         .controller = m_computerText,
         .unit = QStringLiteral("Minutos"),
         .enabled = false,
         .validator = &ShutdownValidators::computerDelay,
         .maxDigits = 3},
        m_card);
    m_computer->setObjectName(QStringLiteral("computerDelay"));
    // Two digits are enough, since the validator's upper limit is 10; 11 to 99 can still be typed
    // and are refused by the validator.
    m_ups = new ShutdownFormField(
        {.question = QStringLiteral("Depois de iniciado o desligamento/shutdown do seu computador, qual o tempo "
                                    "necessário para que o UPS seja desligado?"),
         .note = kUpsNote,
         .controller = m_upsText,
         .unit = QStringLiteral("Minutos"),
         .enabled = false,
         .validator = &ShutdownValidators::upsDelay,
         .maxDigits = 2},
        m_card);
    m_ups->setObjectName(QStringLiteral("upsDelay"));
    // The warning's validator keeps this pointer and reads the text anew at each check, so it
    // compares with what the computer field holds then, not with the value at construction.
    TextController *computerText = m_computerText;
    // Five digits cover the largest bound: the computer field takes up to 999, and 999 * 30 is
    // 29970.
    m_warning = new ShutdownFormField(
        {.question = QStringLiteral("Durante uma queda de energia, após quanto tempo o software deve exibir um aviso?"),
         .note = QStringLiteral("O limite máximo estabelecido para o surgimento do aviso será sempre diferente, "
                                "dependendo das configurações preenchidas nos campos anteriores."),
         .controller = m_warningText,
         .unit = QStringLiteral("Segundos"),
         .enabled = false,
         .validator =
             [computerText](const QString &text) {
                 return ShutdownValidators::warningDelay(text, computerText->text());
             },
         .maxDigits = 5},
        m_card);
    m_warning->setObjectName(QStringLiteral("warningDelay"));
    for (ShutdownFormField *field : {m_computer, m_ups, m_warning})
        connect(field, &ShutdownFormField::edited, this, [this, field] { edited(field); });

    // The button's callback holds the bloc weakly, so it does not prolong the bloc's life; once
    // the bloc is gone a press does nothing.
    std::weak_ptr<ShutdownBloc> weak = m_bloc;
    m_cancel = new ButtonCore({.label = QStringLiteral("Cancelar Shutdown Ativo"),
                               .onPressed =
                                   [weak] {
                                       if (auto bloc = weak.lock())
                                           bloc->add<CancelShutdown>();
                                   },
                               .enabled = false,
                               .type = ButtonType::filled,
                               .status = ButtonStatus::error},
                              m_card);
    m_cancel->setObjectName(QStringLiteral("cancelShutdownButton"));
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [this] { save(); }}, m_card);
    m_save->setObjectName(QStringLiteral("saveButton"));

    // rebuild finds two of these entries by position: the title is item 0, the first spacing 1,
    // the switch 2 and the second spacing 3. Adding or moving anything above the computer field
    // means changing those indexes too.
    m_cardLayout->addWidget(m_title);
    m_cardLayout->addSpacing(16);
    m_cardLayout->addWidget(m_switch, 0, Qt::AlignLeft);
    m_cardLayout->addSpacing(16);
    m_cardLayout->addWidget(m_computer);
    m_cardLayout->addSpacing(24);
    m_cardLayout->addWidget(m_ups);
    m_cardLayout->addSpacing(24);
    m_cardLayout->addWidget(m_warning);
    m_cardLayout->addSpacing(32);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    m_cardLayout->addLayout(buttons);
    m_card->setWidths(cardWidth(WidthTier::narrow), cardWidth(WidthTier::medium), cardWidth(WidthTier::wide));

    // Needs the switch and all three fields, so it cannot move above their creation.
    setSwitch(false);
    // The subscription comes before the load request at the end, so the state that answers the
    // request finds a listener.
    blocListen<ShutdownBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    rebuild();
    m_bloc->add<LoadSettingsEvent>();
}

int ShutdownPage::cardWidth(WidthTier tier) { return byTier(tier, 603, 779, 784); }

// The one place that changes the switch, used at construction, on a user's toggle and on a loaded
// state, so m_isEnabled, the control and the three fields stay in agreement. A toggle stores
// nothing; the new value leaves the page only with save.
void ShutdownPage::setSwitch(bool on)
{
    m_isEnabled = on;
    m_switch->setProps({.value = on,
                        .onChanged = [this](bool value) { setSwitch(value); },
                        .label = QStringLiteral("Ativar Shutdown")});
    for (ShutdownFormField *field : {m_computer, m_ups, m_warning})
        field->setEnabledField(on);
}

void ShutdownPage::setUnderWay(bool underWay)
{
    m_underWay = underWay;
    // Starts from a copy of the button's current props, so the label and the callback survive and
    // only the enabled flag changes.
    ButtonCore::Props props = m_cancel->props();
    props.enabled = underWay;
    m_cancel->setProps(std::move(props));
}

// Sorts the states by their dynamic type: a loaded one refills the form, a saved one and a failed
// one only raise a snackbar. A state of another type changes nothing here.
void ShutdownPage::apply(const std::shared_ptr<const ShutdownState> &state)
{
    if (const auto *loaded = dynamic_cast<const SuccessShutdownState *>(state.get())) {
        const ShutdownEntity &e = loaded->entity;
        // Absent values get defaults that pass the validators together: 1 minute for the computer
        // gives the warning a bound of 1 * 30 = 30 seconds, exactly its own default. Changing one
        // of them means checking the others.
        const auto text = [](const std::optional<int> &value, int absent) {
            return QString::number(value.value_or(absent));
        };
        // A reload puts the stored values back: edits not saved are lost.
        m_computerText->setText(text(e.computerDelay, 1));
        m_upsText->setText(text(e.upsDelay, 1));
        m_warningText->setText(text(e.warningDelay, 30));
        setSwitch(e.enabled.value_or(false));
        setUnderWay(loaded->isShutdownActive);
        // Errors shown for the old texts would no longer hold.
        for (ShutdownFormField *field : {m_computer, m_ups, m_warning}) {
            if (field->field()->errorText())
                field->field()->validate();
        }
    } else if (dynamic_cast<const SuccessSavingSettingsState *>(state.get())) {
        showSnackbar(this, SnackBarType::success, kSaved);
    } else if (const auto *failed = dynamic_cast<const ErrorShutdownState *>(state.get())) {
        // The form stays as it is, so nothing typed is lost.
        showSnackbar(this, SnackBarType::error, failed->message);
    }
}

// A field is listed once, at its first edit, and is checked at every edit from then on. A warning
// not yet touched is left alone until save. Once touched it is checked again with the computer
// field: with 200 in the warning, going from 10 to 5 minutes lowers the bound from 300 to 150, and
// the error shows at once.
void ShutdownPage::edited(ShutdownFormField *field)
{
    if (!m_touched.contains(field))
        m_touched.append(field);
    field->field()->validate();
    // The warning's bound follows the computer's delay.
    if (field == m_computer && m_touched.contains(m_warning))
        m_warning->field()->validate();
}

void ShutdownPage::save()
{
    bool valid = true;
    // validate stands on the left of && so that it runs for every field; the other way round, the
    // first failure would keep the later fields from showing their errors.
    for (ShutdownFormField *field : {m_computer, m_ups, m_warning})
        valid = field->field()->validate() && valid;
    if (!valid) {
        showSnackbar(this, SnackBarType::error, kInvalid);
        return;
    }
    // Reached only after the checks, which refuse empty text, so toInt is not given an empty
    // field, for which it would yield 0. The switch's value goes in here as well, whether on or
    // off.
    ShutdownEntity entity;
    entity.enabled = m_isEnabled;
    entity.computerDelay = m_computerText->text().toInt();
    entity.upsDelay = m_upsText->text().toInt();
    entity.warningDelay = m_warningText->text().toInt();
    m_bloc->add<SaveSettingsEvent>(entity);
}

void ShutdownPage::rebuild()
{
    KitWidget::rebuild();
    // The layout pointer is null until the constructor has built the card, and before that there
    // are no gaps to adjust.
    if (!m_cardLayout)
        return;
    const WidthTier t = tier();
    const int gap = t == WidthTier::wide ? 32 : 16;
    // The gaps below the title and below the switch.
    if (auto *item = m_cardLayout->itemAt(1); item && item->spacerItem())
        item->spacerItem()->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto *item = m_cardLayout->itemAt(3); item && item->spacerItem())
        item->spacerItem()->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Changing a spacer's size does not by itself make the layout measure again; without this call
    // the old gaps could stay on screen.
    m_cardLayout->invalidate();
}
