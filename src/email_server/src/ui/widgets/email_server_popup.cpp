/*
 * Builds the popup's props for one test status, hands them to PopupCore, and afterwards only
 * resizes and restyles the content. The status is set once in the constructor and has no setter.
 * propsFor() and contentFor() are static because they run while the base is still being
 * constructed, so they may not touch members. rebuild() finds the widgets again by object name, so
 * the names given in contentFor() and those searched in rebuild() must stay in step.
 */
#include "email_server/src/ui/widgets/email_server_popup.h"

#include "app/core/ui/widgets/svg_image.h"
#include "app/core/ui/widgets/svg_animation_widget.h"

#include <QLabel>
#include <QVBoxLayout>

EmailServerPopup::EmailServerPopup(std::function<void()> onConfirm, EmailServerTestStatus status,
                                   const QString &title, const QString &message, QWidget *parent)
    : PopupCore(propsFor(std::move(onConfirm), status, title, message), parent), m_status(status)
{
    setObjectName(QStringLiteral("EmailServerPopup"));
    // While the base is being constructed, a virtual call does not reach this override, so the
    // first sizing and styling has to be started here.
    rebuild();
}

QSize EmailServerPopup::imageSizeFor(WidthTier tier) { return tier == WidthTier::wide ? QSize(200, 180) : QSize(168, 152); }

PopupCore::Props EmailServerPopup::propsFor(std::function<void()> onConfirm, EmailServerTestStatus status,
                                           const QString &title, const QString &message)
{
    switch (status) {
    // The question uses its own fixed texts and ignores the title and message passed in. It is
    // also the one look that uses onConfirm; the other two drop it.
    case EmailServerTestStatus::initial:
        return {.title = kInitialTitle,
                .subtitle = kInitialMessage,
                .status = PopupStatus::success,
                .content = nullptr,
                .secondaryText = QStringLiteral("Cancelar"),
                .onSecondary = {},
                .primaryText = QStringLiteral("Iniciar Teste"),
                .onPrimary = std::move(onConfirm),
                .showClose = true,
                .onClose = {},
                .enabled = true};
    case EmailServerTestStatus::testing:
        return {.title = title,
                .subtitle = message,
                .status = PopupStatus::success,
                .content = contentFor(status),
                .secondaryText = std::nullopt,
                .onSecondary = {},
                .primaryText = QStringLiteral("Ok"),
                .onPrimary = {},
                .showClose = false,
                .onClose = {},
                .enabled = false};
    // Leaves the switch for the return below, so a value outside the enum also gets the success
    // look and every path returns props.
    case EmailServerTestStatus::success:
        break;
    }
    return {.title = title,
            .subtitle = message,
            .status = PopupStatus::success,
            .content = contentFor(status),
            .secondaryText = std::nullopt,
            .onSecondary = {},
            .primaryText = QStringLiteral("Ok"),
            .onPrimary = {},
            .showClose = true,
            .onClose = {},
            .enabled = true};
}

QWidget *EmailServerPopup::contentFor(EmailServerTestStatus status)
{
    // The box starts without a parent, while its layout, labels and picture belong to it and are
    // deleted with it.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emailServerPopupContent"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The testing look returns early with the picture alone. 168 x 152 is just a starting size:
    // rebuild() sets 200 x 180 on the wide tier.
    if (status == EmailServerTestStatus::testing) {
        auto *picture = new SvgAnimationWidget(QStringLiteral("assets/icons/mail_sending.svg"), QSize(168, 152), box);
        picture->setObjectName(QStringLiteral("emailServerPopupPicture"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
        return box;
    }
    auto *hint = new QLabel(QStringLiteral("Confira sua caixa de entrada, spam e lixeira do e-mail destinatário."), box);
    hint->setObjectName(QStringLiteral("emailServerPopupHint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto *important = new QLabel(box);
    important->setObjectName(QStringLiteral("emailServerPopupImportant"));
    important->setWordWrap(true);
    // Set explicitly so that the bold tag is rendered without relying on QLabel guessing the
    // format.
    important->setTextFormat(Qt::RichText);
    important->setText(QStringLiteral("<b>Importante: </b>As configurações testadas ainda não foram salvas. Para "
                                      "aplicá-las, clique em “Salvar e continuar”"));
    column->addWidget(important);
    auto *picture = new SvgImage(QStringLiteral("assets/icons/mail_success.svg"), QSize(168, 152), QColor(), box);
    picture->setObjectName(QStringLiteral("emailServerPopupPicture"));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    return box;
}

void EmailServerPopup::rebuild()
{
    const QSize picture = imageSizeFor(tier());
    // Both kinds of picture share one object name, so the type in the search tells them apart. The
    // initial look has no content and finds neither.
    if (auto *animated = findChild<SvgAnimationWidget *>(QStringLiteral("emailServerPopupPicture")))
        animated->setImageSize(picture);
    if (auto *image = findChild<SvgImage *>(QStringLiteral("emailServerPopupPicture")))
        image->setImageSize(picture);
    const TextStyle style = tier() == WidthTier::wide ? design().p1() : design().p2();
    // The search goes through all descendants, so the name prefix limits the restyling to the hint
    // and the notice; labels with other names keep their style.
    for (auto *label : findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(QStringLiteral("emailServerPopup")))
            continue;
        label->setFont(style.font(font()));
        // palette() gives a const reference, so a copy is changed and set back.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, style.color);
        label->setPalette(pal);
    }
    PopupCore::rebuild();
}
