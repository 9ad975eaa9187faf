#pragma once

#include "app/core/ui/popups/popup_core.h"

// The dialog of an export in progress or finished, with a picture.
class ExportingPopupCore : public PopupCore {
    Q_OBJECT
public:
    struct Props {
        std::function<void()> onPrimary;
        QString title;
        QString subtitle;
        QString primaryText;
        std::optional<QString> secondaryText;
        QString image; // svg asset
        PopupStatus status = PopupStatus::success;
    };

    explicit ExportingPopupCore(Props props, QWidget *parent = nullptr);

protected:
    void rebuild() override;
};
