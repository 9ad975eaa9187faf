#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include "app/core/ui/popups/dialog_route.h"

#include <QPointer>

class ButtonCore;
class DialogRoute;
class QVBoxLayout;
class QrCodePicture;

// The pairing card: "Conecte seu aparelho", how to pair, the code and the
// "Tutorial" button that opens the help dialog.
class CreateConnectionComponent : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kHeading = QStringLiteral("Conecte seu aparelho");
    static inline const QString kText = QStringLiteral(
        "Abra o aplicativo no seu dispositivo e leia o QR Code abaixo para realizar a conexão, o máximo de "
        "aparelhos a serem conectados é 4:");

    explicit CreateConnectionComponent(QWidget *parent = nullptr);
    ~CreateConnectionComponent() override;

    QrCodePicture *picture() const { return m_picture; }
    ButtonCore *tutorialButton() const { return m_tutorial; }
    DialogRoute *tutorialDialog() const { return m_dialog; }
    // The card takes its full width at each width class.
    static int maxWidth(WidthTier tier) { return byTier(tier, 360, 428, 692); }

protected:
    void rebuild() override;

private:
    QVBoxLayout *m_layout = nullptr;
    QrCodePicture *m_picture = nullptr;
    ButtonCore *m_tutorial = nullptr;
    QPointer<DialogRoute> m_dialog;
};
