/*
 * Shows a PopupCore whose content is one picture pushed to the right, leaving the secondary and
 * close buttons to the base's own closing.
 */
#include "app/core/ui/popups/exporting_popup_core.h"

#include "app/core/ui/widgets/svg_image.h"

#include <QHBoxLayout>

namespace {
QWidget *imageBox(const QString &asset)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("exportingContent"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 32, 0, 0);
    row->addStretch(1);
    row->addWidget(new SvgImage(asset, QSize(), QColor(), box));
    return box;
}
} // namespace

ExportingPopupCore::ExportingPopupCore(Props props, QWidget *parent)
    : PopupCore({.title = props.title,
                    .subtitle = props.subtitle,
                    .status = props.status,
                    .content = imageBox(props.image),
                    .secondaryText = props.secondaryText,
                    .onSecondary = {},
                    .primaryText = props.primaryText,
                    .onPrimary = props.onPrimary,
                    .showClose = true,
                    .onClose = {},
                    .enabled = true},
        parent)
{
    // The rebuild() call in the base constructor reaches just PopupCore's version, so this
    // override has to be run here.
    rebuild();
}

void ExportingPopupCore::rebuild()
{
    if (auto *box = findChild<QWidget *>(QStringLiteral("exportingContent")))
        box->layout()->setContentsMargins(0, fromMedium() ? 32 : 24, 0, 0);
    // The base measures the body, so the picture's new top margin must be in place first.
    PopupCore::rebuild();
}
