/*
 * Shows the card for creating bots and turns bloc states into what the user sees. Each new state
 * passes first through apply(), which sets the switch and the view of the current step, and then
 * through react(), which opens a dialog or toast for the states that need one. User choices go
 * back to the bloc as events, so the card changes no settings itself. At most one dialog is
 * tracked at a time in m_dialog, and opening another closes it first. Callbacks hold the bloc
 * weakly and the card through a QPointer, because they can outlive either.
 */
#include "telegram/src/ui/components/create_bots_component.h"

#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/core/ui/widgets/retire_view.h"
#include "app/core/ui/widgets/settings_card.h"
#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/components/telegram_stepper_component.h"
#include "telegram/src/ui/views/telegram_step_one_view.h"
#include "telegram/src/ui/views/telegram_step_two_view.h"
#include "telegram/src/ui/widgets/telegram_picture_view.h"
#include "telegram/src/ui/widgets/telegram_text_box.h"

#include <QVBoxLayout>

using namespace Telegram;

namespace {

// A dialog's body: a picture (with dots to pick another, when there are
// two), a text in a bordered box, and an optional line under it.
class BotDialogContent : public KitWidget
{
public:
    // The list needs at least one picture, because first() is called on it without a check. An
    // empty extra text leaves out the last line.
    BotDialogContent(QStringList pictures, const QString &text, const QString &extra, QWidget *parent = nullptr)
        : KitWidget(parent), m_pictures(std::move(pictures))
    {
        setObjectName(QStringLiteral("botDialogContent"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_picture = new TelegramPictureView(m_pictures.first(), this);
        m_picture->setHeights(216, 260, 300);
        column->addWidget(m_picture);
        // With a single picture m_dots stays null and no row is added. The callback reads m_dots
        // only when a dot is picked, after the assignment has been made.
        if (m_pictures.size() > 1) {
            m_dots = new TutorialDotIndicator(int(m_pictures.size()), 0,
                                              [this](int index) {
                                                  // value() gives an empty name for an index out of
                                                  // range, where operator[] would not allow one.
                                                  m_picture->setName(m_pictures.value(index));
                                                  m_dots->setCurrentIndex(index);
                                              },
                                              this);
            m_dots->setObjectName(QStringLiteral("dialogDots"));
            column->addWidget(m_dots, 0, Qt::AlignHCenter);
        }
        column->addWidget(new TelegramTextBox(text, this));
        if (!extra.isEmpty()) {
            auto *line = new KitLabel(
                extra, [](const AppDesign &d, WidthTier) { return d.p2(d.text, 700); }, true, this);
            line->setObjectName(QStringLiteral("dialogStartCode"));
            column->addWidget(line);
        }
        setMinimumWidth(380);
    }

private:
    QStringList m_pictures;
    TelegramPictureView *m_picture;
    TutorialDotIndicator *m_dots = nullptr;
};

const QString kOk = QStringLiteral("Ok");

} // namespace

CreateBotsComponent::CreateBotsComponent(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener,
                                         QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_urlOpener(std::move(urlOpener))
{
    setObjectName(QStringLiteral("CreateBotsComponent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new SettingsCard(16, this);
    m_card->setObjectName(QStringLiteral("telegramCard"));
    outer->addWidget(m_card);
    m_cardLayout = new QVBoxLayout(m_card);
    // Spacing is zero because the two gap widgets stand in for it: rebuild() gives each its own
    // height per width tier, which a single layout spacing could not do.
    m_cardLayout->setSpacing(0);
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    m_stepper = new TelegramStepperComponent(
        m_bloc,
        [weak](int step) {
            if (auto bloc = weak.lock())
                bloc->add<ChangeStepEvent>(step);
        },
        m_card);
    m_stepperGap = new QWidget(m_card);
    // Built with the label only; the value and the callback follow from the first apply() below.
    m_switch = new SwitchCore({.label = kSwitchLabel}, m_card);
    m_switch->setObjectName(QStringLiteral("telegramSwitch"));
    m_switchGap = new QWidget(m_card);
    m_cardLayout->addWidget(m_stepper);
    m_cardLayout->addWidget(m_stepperGap);
    m_cardLayout->addWidget(m_switch);
    m_cardLayout->addWidget(m_switchGap);

    // The order matters: the switch and step view match the new state before a dialog or toast
    // appears over them.
    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &state) {
        apply(state);
        react(state);
    });
    // The state already present is applied but not reacted to, so a card built while the bloc
    // holds, say, BotDeletedState does not show that toast again.
    apply(m_bloc->state());
    rebuild();
}

// A dialog left open would keep offering choices for a card that no longer exists.
CreateBotsComponent::~CreateBotsComponent() { closeOwnDialog(); }

// Null while the other step is shown, and also once the view has been deleted, since the member is
// a QPointer.
TelegramStepOneView *CreateBotsComponent::stepOne() const { return m_stepOne.data(); }
TelegramStepTwoView *CreateBotsComponent::stepTwo() const { return m_stepTwo.data(); }

DialogRoute *CreateBotsComponent::openDialog() const
{
    // Both tests are needed: the QPointer turns null only when the route is deleted, and a route
    // can be closed before that.
    return m_dialog && !m_dialog->isClosed() ? m_dialog.data() : nullptr;
}

void CreateBotsComponent::apply(const std::shared_ptr<const TelegramState> &state)
{
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    QPointer<CreateBotsComponent> self(this);
    // The value comes from the state, not from the click. Switching on sends the event at once;
    // switching off only opens the confirmation, and the event is sent from its primary button.
    // Cancelling therefore leaves the model enabled.
    m_switch->setProps({.value = state->model.isEnabled,
                        .onChanged =
                            [weak, self](bool on) {
                                if (on) {
                                    if (auto bloc = weak.lock())
                                        bloc->add<ToggleTelegramEnabledEvent>(true);
                                } else if (self) {
                                    self->confirmDisable();
                                }
                            },
                        .label = kSwitchLabel});
    // Any step other than 0 falls to the second view: 0 gives 0, 1 gives 1, and 2 would also give
    // 1.
    showStep(state->step == 0 ? 0 : 1);
}

void CreateBotsComponent::showStep(int step)
{
    // Keeps the current view and its widgets through the many states that do not change the step.
    // m_step starts at -1, so the first call gets past this and builds a view.
    if (step == m_step)
        return;
    m_step = step;
    // At least one of the two pointers is null here, and both are on the first call, so
    // retireView() is called with null as a matter of course.
    retireView(m_stepOne, m_cardLayout, m_bloc.get());
    retireView(m_stepTwo, m_cardLayout, m_bloc.get());
    // Cleared at once so that stepOne() and stepTwo() stop handing out a view that is on its way
    // out.
    m_stepOne = nullptr;
    m_stepTwo = nullptr;
    if (step == 0) {
        m_stepOne = new TelegramStepOneView(m_bloc, m_card);
        m_cardLayout->addWidget(m_stepOne, 1);
    } else {
        m_stepTwo = new TelegramStepTwoView(m_bloc, m_urlOpener, m_card);
        m_cardLayout->addWidget(m_stepTwo, 1);
    }
    // The card's widths depend on m_step, so a new step needs a new sizing even when the width
    // tier is unchanged.
    rebuild();
}

void CreateBotsComponent::closeOwnDialog()
{
    if (m_dialog && !m_dialog->isClosed())
        m_dialog->close();
    // Forgotten even when the user had closed it already, so a later call has nothing to act on.
    m_dialog = nullptr;
}

void CreateBotsComponent::show(QWidget *popup, bool barrierDismissible)
{
    // Closing first makes dialogs replace each other: when CreatingBotState is followed by
    // BotTokenError, the progress dialog gives way to the error instead of staying beneath it.
    closeOwnDialog();
    DialogOptions options;
    options.barrierDismissible = barrierDismissible;
    m_dialog = showDialog(this, popup, options);
}

void CreateBotsComponent::confirmDisable()
{
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    QPointer<CreateBotsComponent> self(this);
    auto *popup = new PopupCore(
        {.title = QStringLiteral("Deseja desabilitar a funcionalidade?"),
         .subtitle = QStringLiteral("Todas configurações feitas não estarão em funcionamento enquanto a "
                                    "funcionalidade não estiver habilitada."),
         .status = PopupStatus::warning,
         .secondaryText = QStringLiteral("Cancelar"),
         .primaryText = QStringLiteral("Desabilitar"),
         .onPrimary =
             [weak, self] {
                 // Closed before the event is sent. If the event led to another dialog at once,
                 // m_dialog would already point to that one, and closing afterwards would take the
                 // wrong dialog away.
                 if (self)
                     self->closeOwnDialog();
                 if (auto bloc = weak.lock())
                     bloc->add<ToggleTelegramEnabledEvent>(false);
             }});
    popup->setObjectName(QStringLiteral("disableConfirmation"));
    // The barrier does not dismiss this one, so a stray click beside it does not count as an
    // answer.
    show(popup, false);
}

void CreateBotsComponent::react(const std::shared_ptr<const TelegramState> &state)
{
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    QPointer<CreateBotsComponent> self(this);
    // Captures by reference, which holds only because it is called within react() and never
    // stored. A null content leaves the dialog with title and subtitle alone.
    const auto errorDialog = [&](const QString &title, const QString &subtitle, QWidget *content, bool dismissible,
                                 const char *name) {
        auto *popup = new PopupCore({.title = title,
                                     .subtitle = subtitle,
                                     .status = PopupStatus::error,
                                     .content = content,
                                     .primaryText = kOk});
        popup->setObjectName(QLatin1String(name));
        show(popup, dismissible);
    };

    // The first matching type wins. InitialTelegramState and SuccessTelegramState have no branch
    // and so open nothing. DamagedBotsTelegramState derives from SuccessTelegramState, so a branch
    // added for the latter would have to come after the one for the former.
    if (dynamic_cast<const CreatingBotState *>(state.get())) {
        auto *popup = new PopupCore(
            {.title = QStringLiteral("Adicionando o bot ao sistema..."),
             .subtitle = QStringLiteral("Já estamos adicionando seu bot. Aguarde enquanto finalizamos a conexão e "
                                        "criação."),
             .status = PopupStatus::success,
             .primaryText = kOk});
        popup->setObjectName(QStringLiteral("creatingBotDialog"));
        // The dialog has no callback of its own: closing it by the button or the barrier sends no
        // event and so does not ask the bloc to stop the creation.
        show(popup, true);
    } else if (dynamic_cast<const BotConnectionSuccess *>(state.get())) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Bot criado e adicionado com sucesso!"));
    } else if (dynamic_cast<const BotLimitReachedError *>(state.get())) {
        // The 4 is plain text here and again in BotListComponent::kLimit; a new limit means
        // changing both wordings along with the rule itself.
        errorDialog(QStringLiteral("O limite de bots foi alcançado!"),
                    QStringLiteral("O limite de 4 bots já foi atingido, para adicionar um novo é necessário remover "
                                   "um já adicionado."),
                    nullptr, true, "botLimitDialog");
    } else if (dynamic_cast<const BotAlreadyExistsError *>(state.get())) {
        errorDialog(QStringLiteral("Este bot já foi adicionado à listagem!"),
                    QStringLiteral("Não é possível adicionar o mesmo bot mais de uma vez no sistema."), nullptr, false,
                    "botExistsDialog");
    } else if (dynamic_cast<const BotTokenError *>(state.get())) {
        errorDialog(QStringLiteral("Token inválido!"),
                    QStringLiteral("Certifique-se de que preencheu o Token do seu bot adequadamente."), nullptr, false,
                    "botTokenDialog");
    } else if (dynamic_cast<const BotUsernameError *>(state.get())) {
        // The explanation sits in the content under a picture, so the subtitle is empty. With one
        // picture the body shows no dots.
        errorDialog(QStringLiteral("O username do bot é inválido!"), QString(),
                    new BotDialogContent({QStringLiteral("assets/images/telegram_six.png")},
                                         QStringLiteral("Certifique-se de que o username do bot inserido é idêntico ao "
                                                        "username criado no Telegram. Você pode localizar o username "
                                                        "correto antes da mensagem que contém o Token de acesso."),
                                         QString()),
                    false, "botUsernameDialog");
    } else if (const auto *notStarted = dynamic_cast<const BotChatNotStartedError *>(state.get())) {
        // Copied out of the state because the retry callback runs later, when this state may be
        // gone.
        const QString username = notStarted->username;
        const QString token = notStarted->token;
        // The line under the text holds the code and, when an address can be made from username
        // and code, a colon and that address. With an empty address the code stands alone, without
        // a trailing colon.
        QString extra = TelegramStepTwoView::codeText(state->startCode);
        if (const QString link = TelegramStepTwoView::startAddress(username, state->startCode); !link.isEmpty())
            extra += QStringLiteral(": ") + link;
        auto *popup = new PopupCore(
            {.title = QStringLiteral("Falha na conexão com o bot!"),
             .subtitle = QString(),
             .status = PopupStatus::error,
             .content = new BotDialogContent(
                 {QStringLiteral("assets/images/telegram_eight.png"), QStringLiteral("assets/images/telegram_nine.png")},
                 QStringLiteral("Para corrigir, finalize a criação do bot. Clique no botão 'START' ou envie '/start' "
                                "no chat do bot. Se já fez isso, envie outra mensagem no chat e tente conectar "
                                "novamente."),
                 extra),
             .secondaryText = QStringLiteral("Cancelar"),
             .primaryText = QStringLiteral("Tentar novamente"),
             .onPrimary =
                 [weak, self, username, token] {
                     // Remembers this dialog before the event is added. The retry can put its
                     // progress dialog into m_dialog straight away, and closeOwnDialog() would
                     // then close that one instead of this.
                     QPointer<DialogRoute> mine = self ? self->m_dialog : nullptr;
                     if (auto bloc = weak.lock())
                         bloc->add<CreateBotEvent>(username, token);
                     // Closed by the retry's progress dialog already, unless
                     // the retry was refused.
                     if (mine && !mine->isClosed())
                         mine->close();
                 }});
        popup->setObjectName(QStringLiteral("chatNotStartedDialog"));
        show(popup, false);
    } else if (dynamic_cast<const BotConnectionError *>(state.get())) {
        // Catches the failures that have no state of their own, so the text stays general and
        // suggests only checking the connection.
        errorDialog(QStringLiteral("Falha na conexão com o Telegram!"),
                    QStringLiteral("Verifique a conexão com a internet e tente novamente."), nullptr, false,
                    "telegramConnectionDialog");
    } else if (const auto *deleted = dynamic_cast<const BotDeletedState *>(state.get())) {
        // Bot and index are copied into the undo callback, which needs both: the bot to restore
        // and the place it had. A bot deleted from index 1 is asked back at 1, not at the end.
        const BotModel bot = deleted->deletedBot;
        const int index = deleted->deletedIndex;
        // The toast may outlive the page: once the holder is closed, the
        // undo does nothing.
        showSnackbar(this, SnackBarType::alert, QStringLiteral("Bot deletado com sucesso!"), [weak, bot, index] {
            if (auto bloc = weak.lock(); bloc && !bloc->isClosed())
                bloc->add<UndoBotDeleteEvent>(bot, index);
        });
    } else if (const auto *error = dynamic_cast<const ErrorTelegramState *>(state.get())) {
        // The message is shown as the state carries it; the wording is decided where the state is
        // made.
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (const auto *damaged = dynamic_cast<const DamagedBotsTelegramState *>(state.get())) {
        showSnackbar(this, SnackBarType::error, damaged->message);
    } else if (const auto *preventive = dynamic_cast<const PreventiveDeleteBotState *>(state.get())) {
        // Nothing is deleted yet: the index travels from the state into the callback, and
        // DeleteBotEvent is sent only when the user confirms. It refers to the list as it was when
        // the question was asked.
        const int index = preventive->index;
        auto *popup = new PopupCore(
            {.title = QStringLiteral("Deseja deletar este bot?"),
             .subtitle = QStringLiteral("Ao deletar um bot do nosso sistema ele não receberá nossas notificações, e "
                                        "deve ser configurado novamente para se reconectar."),
             .status = PopupStatus::warning,
             .secondaryText = QStringLiteral("Cancelar"),
             .primaryText = QStringLiteral("Deletar"),
             .onPrimary =
                 [weak, self, index] {
                     // As in confirmDisable(), the dialog goes first so that one opened by the
                     // event is not closed in its place.
                     if (self)
                         self->closeOwnDialog();
                     if (auto bloc = weak.lock())
                         bloc->add<DeleteBotEvent>(index);
                 }});
        popup->setObjectName(QStringLiteral("deleteBotDialog"));
        show(popup, false);
    }
}

void CreateBotsComponent::rebuild()
{
    const WidthTier t = tier();
    // The first step gets a wider card than the second in all three widths, 664 against 556 for
    // the first value.
    if (m_step == 0)
        m_card->setWidths(664, 916, 1064);
    else
        m_card->setWidths(556, 684, 692);
    // Only the wide tier gets the larger margin, whereas the gaps below shrink only on the narrow
    // one. The middle tier thus combines margins of 24 with gaps of 32.
    const int margin = t == WidthTier::wide ? 32 : 24;
    m_cardLayout->setContentsMargins(margin, margin, margin, margin);
    m_stepperGap->setFixedHeight(t == WidthTier::narrow ? 20 : 32);
    m_switchGap->setFixedHeight(t == WidthTier::narrow ? 16 : 32);
    KitWidget::rebuild();
}
