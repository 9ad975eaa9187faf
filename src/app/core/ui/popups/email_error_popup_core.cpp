/*
 * Fills the standard popup for an e-mail failure: a wrapped message above a tinted picture, with
 * an Ok button and a close button. The content comes from a static method because it is needed
 * before the base class is constructed. Text style and picture size depend on the width tier, so
 * rebuild() finds both widgets by object name and restyles them before the base rebuilds.
 */
#include "app/core/ui/popups/email_error_popup_core.h"

#include "app/core/ui/widgets/svg_image.h"

#include <QLabel>
#include <QVBoxLayout>

EmailErrorPopupCore::EmailErrorPopupCore(const QString &errorTitle, const QString &errorMessage, QWidget *parent)
    : PopupCore({.title = errorTitle,
                    .subtitle = QString(),
                    .status = PopupStatus::error,
                    .content = buildContent(errorMessage),
                    .secondaryText = std::nullopt,
                    .onSecondary = {},
                    .primaryText = QStringLiteral("Ok"),
                    .onPrimary = {},
                    .showClose = true,
                    .onClose = {},
                    .enabled = true},
        parent)
{
    // A virtual call made in the base constructor does not reach this override, so the first
    // styling is applied here.
    rebuild();
}

QSize EmailErrorPopupCore::imageSizeFor(WidthTier tier)
{
    return byTier(tier, QSize(136, 120), QSize(168, 152), QSize(200, 180));
}

QWidget *EmailErrorPopupCore::buildContent(const QString &message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emailErrorContent"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    auto *text = new QLabel(message, box);
    // Must match the name looked up in rebuild(); otherwise the label silently keeps its default
    // style.
    text->setObjectName(QStringLiteral("emailErrorMessage"));
    text->setWordWrap(true);
    column->addWidget(text);
    // This size is only a starting value, replaced by the tier's size in rebuild().
    auto *image = new SvgImage(QStringLiteral("assets/icons/mail_error.svg"), QSize(200, 180),
        QColor::fromRgba(0xFFB20000), box);
    image->setObjectName(QStringLiteral("emailErrorImage"));
    column->addWidget(image, 0, Qt::AlignHCenter);
    return box;
}

void EmailErrorPopupCore::rebuild()
{
    if (auto *text = findChild<QLabel *>(QStringLiteral("emailErrorMessage"))) {
        const TextStyle style = tier() == WidthTier::wide ? design().p1() : design().p2();
        text->setFont(style.font(font()));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, style.color);
        text->setPalette(pal);
    }
    if (auto *image = findChild<SvgImage *>(QStringLiteral("emailErrorImage")))
        image->setImageSize(imageSizeFor(tier()));
    PopupCore::rebuild();
}
