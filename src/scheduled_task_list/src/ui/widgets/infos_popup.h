#pragma once

#include "app/core/ui/popups/popup_core.h"

// "Informações": the seven rules of the task screens, numbered.
class InfosPopup : public PopupCore
{
    Q_OBJECT

public:
    explicit InfosPopup(QWidget *parent = nullptr);

    static const QStringList &lines();
};
