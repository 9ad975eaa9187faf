/*
 * Builds the card for adding a device: a heading, a text, a QR code picture and a button that
 * opens the tutorial dialog. The component remembers the dialog it opened, both to avoid opening a
 * second one and to close it in the destructor. Margins and width depend on the width tier and are
 * set in rebuild(), which the constructor calls last.
 */
#include "remote_connection/src/ui/components/create_connection_component.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/core/ui/widgets/settings_card.h"
#include "remote_connection/src/ui/widgets/qr_code_picture.h"
#include "remote_connection/src/ui/widgets/tutorial_remote_connection_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CreateConnectionComponent::CreateConnectionComponent(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("CreateConnectionComponent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new SettingsCard(16, this);
    outer->addWidget(card);
    m_layout = new QVBoxLayout(card);
    m_layout->setSpacing(16);
    m_layout->addWidget(new KitLabel(
        kHeading,
        [](const AppDesign &d, WidthTier t) { return t == WidthTier::narrow ? d.p1(d.text, 700) : d.h4(d.text, 700); },
        false, card));
    m_layout->addWidget(new KitLabel(
        kText, [](const AppDesign &d, WidthTier t) { return t == WidthTier::narrow ? d.p2(d.text) : d.p1(d.text); },
        true, card));
    m_picture = new QrCodePicture(card);
    m_layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_tutorial = new ButtonCore({.label = QStringLiteral("Tutorial"),
                                 .onPressed =
                                     [this] {
                                         // A press while the dialog is open does nothing. The
                                         // isClosed() test matters when the dialog has been closed
                                         // but m_dialog still points to it: the next press then
                                         // opens a new one.
                                         if (!m_dialog || m_dialog->isClosed())
                                             m_dialog = TutorialRemoteConnectionWidget::show(this);
                                     },
                                 .icon = QStringLiteral("assets/icons/information.svg"),
                                 .type = ButtonType::outline},
                                card);
    m_tutorial->setObjectName(QStringLiteral("tutorialButton"));
    buttons->addWidget(m_tutorial);
    m_layout->addLayout(buttons);
    rebuild();
}

CreateConnectionComponent::~CreateConnectionComponent()
{
    // The page closes only the dialog it opened.
    if (m_dialog)
        m_dialog->close();
}

void CreateConnectionComponent::rebuild()
{
    KitWidget::rebuild();
    // The layout is null until the constructor has created it, and the margins below need it.
    if (!m_layout)
        return;
    // Only the wide tier gets 32; the others share 16, which leaves more of their smaller width to
    // the content.
    const int margin = tier() == WidthTier::wide ? 32 : 16;
    m_layout->setContentsMargins(margin, margin, margin, margin);
    setFixedWidth(maxWidth(tier()));
}
