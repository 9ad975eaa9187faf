/*
 * Shows the alert columns of the bloc's state and turns clicks into bloc events. The view alters
 * no selection itself: a click adds an event, and the state that comes back is drawn by apply().
 * The constructor builds the widgets, then listens, draws the present state and at last asks for
 * the stored settings.
 */
#include "telegram/src/ui/views/telegram_step_one_view.h"

#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Telegram;

TelegramStepOneView::TelegramStepOneView(std::shared_ptr<TelegramBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("TelegramStepOneView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    // The callbacks hold the bloc weakly, so a copy of one doesn't keep the bloc alive; when
    // lock() gives null, the click does nothing.
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    m_chooser = new AlertChooserCore(
        {.onToggleAlert =
             [weak](int index, bool select) {
                 auto bloc = weak.lock();
                 // The add icons work only while alerts are on; the remove
                 // icons always.
                 if (bloc && (!select || bloc->state()->model.isEnabled))
                     bloc->add<ToggleAlertEvent>(index, select);
             },
         .onToggleSubAlert =
             [weak](bool inSelected, int alertIndex, int subAlertIndex) {
                 if (auto bloc = weak.lock())
                     bloc->add<ToggleSubAlertEvent>(inSelected, alertIndex, subAlertIndex);
             }},
        this);
    outer->addWidget(m_chooser, 0, Qt::AlignHCenter);

    const auto send = [weak](auto make) {
        return [weak, make] {
            if (auto bloc = weak.lock())
                make(*bloc);
        };
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    m_clear = new ButtonCore({.label = QStringLiteral("Limpar"),
                              .onPressed = send([](TelegramBloc &b) { b.add<ClearStepOneEvent>(); }),
                              .type = ButtonType::outline},
                             this);
    m_clear->setObjectName(QStringLiteral("clearAlertsButton"));
    m_selectAll = new ButtonCore({.label = QStringLiteral("Selecionar todos alertas"),
                                  .onPressed = send([](TelegramBloc &b) { b.add<SelectAllAlertsEvent>(); })},
                                 this);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    // Steps count from 0, so 1 is the second step.
    m_save = new ButtonCore({.label = QStringLiteral("Salvar e continuar"),
                             .onPressed = send([](TelegramBloc &b) { b.add<ChangeStepEvent>(1); })},
                            this);
    m_save->setObjectName(QStringLiteral("saveAlertsButton"));
    buttons->addWidget(m_clear);
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);

    // Listening starts before the load event is added, so the states it leads to reach apply().
    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    apply(m_bloc->state());
    m_bloc->add<LoadTelegramSettingsEvent>();
}

void TelegramStepOneView::apply(const std::shared_ptr<const TelegramState> &state)
{
    // Once a success state has been seen, m_loaded stays true, so later states of other kinds
    // don't put the chooser back to not loaded.
    if (dynamic_cast<const SuccessTelegramState *>(state.get()))
        m_loaded = true;
    const bool on = state->model.isEnabled;
    // Works on a copy of the current props, so the callbacks given in the constructor stay in
    // place.
    AlertChooserCore::Props props = m_chooser->props();
    props.columns = state->columns;
    props.loaded = m_loaded;
    m_chooser->setProps(std::move(props));

    ButtonCore::Props selectAll = m_selectAll->props();
    selectAll.enabled = on;
    m_selectAll->setProps(std::move(selectAll));
    ButtonCore::Props save = m_save->props();
    // Saving needs both alerts on and a selection. "Limpar" isn't touched here, so it stays usable
    // while alerts are off.
    save.enabled = on && state->columns.hasSelection();
    m_save->setProps(std::move(save));
}
