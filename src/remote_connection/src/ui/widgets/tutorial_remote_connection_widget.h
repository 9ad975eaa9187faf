#pragma once

#include "app/core/ui/popups/dialog_route.h"

class PopupCore;
class QrScanAnimation;
class QWidget;

// The page's dialogs enter from above the window over 300 ms, and a tap
// beside them does not close them.
DialogOptions slideFromAbove();

// The help dialog "Leia o QR Code": its text, the moving picture and "Ok";
// the close icon and "Ok" close it.
class TutorialRemoteConnectionWidget
{
public:
    static inline const QString kTitle = QStringLiteral("Leia o QR Code");
    static inline const QString kText = QStringLiteral(
        "Ao abrir nosso aplicativo no seu aparelho móvel, basta apontar a câmera para o QR Code e aguardar a "
        "conexão ser realizada.");

    // Opens it over the window of `context`.
    static DialogRoute *show(const QWidget *context);
};
