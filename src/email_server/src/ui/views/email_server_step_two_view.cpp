/*
 * Shows an alert chooser with buttons to clear, select all and save, and holds no selection of its
 * own. Each press or toggle becomes an event on the EmailServerBloc; the columns of the bloc's
 * alert states come back through apply, which hands them to the chooser and shows a snackbar for a
 * finished save or for a failed load or save. Apart from its widgets and the bloc, the view
 * remembers only whether a load has succeeded.
 */
#include "email_server/src/ui/views/email_server_step_two_view.h"

#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "platform/bloc/bloc_subscription.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

EmailServerStepTwoView::EmailServerStepTwoView(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("EmailServerStepTwoView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    // The child widgets' callbacks hold the bloc weakly, so they don't keep it alive; one that
    // fires after the bloc is gone does nothing.
    std::weak_ptr<EmailServerBloc> weak = m_bloc;
    m_chooser = new AlertChooserCore({.onToggleAlert =
                                          [weak](int index, bool select) {
                                              if (auto bloc = weak.lock())
                                                  bloc->add<ToggleAlertEvent>(index, select);
                                          },
                                      .onToggleSubAlert =
                                          [weak](bool inSelected, int alertIndex, int subAlertIndex) {
                                              if (auto bloc = weak.lock())
                                                  bloc->add<ToggleSubAlertEvent>(inSelected, alertIndex,
                                                                                 subAlertIndex);
                                          }},
                                     this);
    outer->addWidget(m_chooser, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // Wraps an action on the bloc in a press handler: the weak pointer is locked at each press,
    // and the resulting shared pointer keeps the bloc alive until the action returns.
    const auto send = [weak](auto make) {
        return [weak, make] {
            if (auto bloc = weak.lock())
                make(*bloc);
        };
    };
    m_clear = new ButtonCore({.label = QStringLiteral("Limpar"),
                              .onPressed = send([](EmailServerBloc &b) { b.add<ClearSelectedAlertsEvent>(); }),
                              .type = ButtonType::outline},
                             this);
    m_clear->setObjectName(QStringLiteral("clearAlertsButton"));
    m_selectAll = new ButtonCore({.label = QStringLiteral("Selecionar todos alertas"),
                                  .onPressed = send([](EmailServerBloc &b) { b.add<SelectAllAlertsEvent>(); })},
                                 this);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    m_save = new ButtonCore({.label = QStringLiteral("Salvar e finalizar"),
                             .onPressed = send([](EmailServerBloc &b) { b.add<SaveAlertsEvent>(); })},
                            this);
    m_save->setObjectName(QStringLiteral("saveAlertsButton"));
    buttons->addWidget(m_clear);
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // Listens before adding the load event, so that the states it leads to aren't missed. apply
    // uses m_chooser, so this has to come after the widgets are built.
    blocListen<EmailServerBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    apply(m_bloc->state());
    m_bloc->add<LoadEmailServerAlertsEvent>();
}

void EmailServerStepTwoView::apply(const std::shared_ptr<const EmailServerState> &state)
{
    const auto *alerts = dynamic_cast<const EmailServerAlertsState *>(state.get());
    if (!alerts)
        return;
    // m_loaded is set here and never cleared, so the chooser stays loaded through later toggles,
    // saves and failures.
    if (dynamic_cast<const SuccessLoadingAlertsState *>(alerts))
        m_loaded = true;
    else if (const auto *saveError = dynamic_cast<const ErrorSavingAlertsState *>(alerts))
        showSnackbar(this, SnackBarType::error, saveError->message);
    else if (const auto *loadError = dynamic_cast<const ErrorLoadingAlertsState *>(alerts))
        showSnackbar(this, SnackBarType::error, loadError->message);
    else if (dynamic_cast<const SuccessSavingAlertsState *>(alerts))
        showSnackbar(this, SnackBarType::success, kSaved);

    AlertChooserCore::Props props = m_chooser->props();
    // The columns are taken from every alert state, errors included, so the chooser follows the
    // bloc. Copying the props first keeps the toggle callbacks given in the constructor.
    props.columns = alerts->columns;
    props.loaded = m_loaded;
    m_chooser->setProps(std::move(props));
}
