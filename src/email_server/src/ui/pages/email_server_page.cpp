/*
 * Lays out one card with the stepper, the switch and the view of the current step. All of them
 * share one bloc, so a tap in the stepper reaches the page as a state with another step, and
 * showStep() then swaps the view. sizeCard() follows each swap and each rebuild, because the
 * card's widths depend on the step and its margins on the width class.
 */
#include "email_server/src/ui/pages/email_server_page.h"

#include "app/core/ui/widgets/retire_view.h"
#include "app/core/ui/widgets/settings_card.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/ui/components/email_server_stepper_component.h"
#include "email_server/src/ui/components/email_server_switch_component.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

EmailServerPage::EmailServerPage(const RouteContext &context, QWidget *parent)
    : EmailServerPage(context.get<EmailServerBloc>(), parent)
{
}

EmailServerPage::EmailServerPage(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("EmailServerPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(12, this);
    m_card->setObjectName(QStringLiteral("emailServerCard"));
    // Equal stretches on both sides centre the card; the alignment keeps it at the top instead of
    // filling the height.
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setSpacing(16);
    m_stepper = new EmailServerStepperComponent(m_bloc, m_card);
    m_switch = new EmailServerSwitchComponent(m_bloc, m_card);
    m_cardLayout->addWidget(m_stepper);
    m_cardLayout->addWidget(m_switch);

    // The condition limits this to a changed step. States within a step, such as the progress of a
    // test mail, leave the view and what was typed in it standing.
    blocBuild<EmailServerBloc>(
        *m_bloc, this, [this](const auto &state) { showStep(state->step == 0 ? 0 : 1); },
        [](const auto &previous, const auto &current) { return previous->step != current->step; });
    rebuild();
}

EmailServerStepOneView *EmailServerPage::stepOne() const { return m_stepOne.data(); }
EmailServerStepTwoView *EmailServerPage::stepTwo() const { return m_stepTwo.data(); }

QSize EmailServerPage::cardSize(int step, WidthTier tier)
{
    switch (tier) {
    case WidthTier::narrow:
        return step == 0 ? QSize(754, 391) : QSize(664, 450);
    case WidthTier::medium:
        return step == 0 ? QSize(954, 496) : QSize(936, 575);
    case WidthTier::wide:
        break;
    }
    // Serves the wide class, which leaves the switch by its break.
    return step == 0 ? QSize(1096, 585) : QSize(1064, 697);
}

void EmailServerPage::showStep(int step)
{
    // m_step starts at -1, so the first call gets through and builds a view; later calls with the
    // same step keep the view that is there.
    if (step == m_step)
        return;
    m_step = step;
    retireView(m_stepOne, m_cardLayout, m_bloc.get());
    retireView(m_stepTwo, m_cardLayout, m_bloc.get());
    // Cleared by hand so that stepOne() and stepTwo() stop returning a retired view at once, even
    // if the widget itself still exists.
    m_stepOne = nullptr;
    m_stepTwo = nullptr;
    if (step == 0) {
        m_stepOne = new EmailServerStepOneView(m_bloc, m_card);
        m_cardLayout->addWidget(m_stepOne, 1);
    } else {
        m_stepTwo = new EmailServerStepTwoView(m_bloc, m_card);
        m_cardLayout->addWidget(m_stepTwo, 1);
    }
    // Must come after m_step is set, since the widths are chosen by it.
    sizeCard();
}

void EmailServerPage::sizeCard()
{
    const int margin = tier() == WidthTier::wide ? 32 : 16;
    m_cardLayout->setContentsMargins(margin, margin, margin, margin);
    // As wide as the table says (or the window allows, but never narrower
    // than its content), as high as its content: nothing is cut off.
    const int step = m_step < 0 ? 0 : m_step;
    // Only the widths of the table are used. Step 0 gives 754, 954 and 1096, step 1 gives 664, 936
    // and 1064; before any view is shown, the -1 counts as step 0.
    m_card->setWidths(cardSize(step, WidthTier::narrow).width(), cardSize(step, WidthTier::medium).width(),
                      cardSize(step, WidthTier::wide).width());
}

void EmailServerPage::rebuild()
{
    KitWidget::rebuild();
    // The margin is 32 in the wide class and 16 otherwise, so it has to be worked out again here.
    sizeCard();
}
