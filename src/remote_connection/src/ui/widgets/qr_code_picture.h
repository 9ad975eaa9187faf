#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/qr/qr_code.h"

// The pairing picture: a QR code of a fixed text of our own, dark cells on
// white with its quiet zone, as high as asked (300 from a wide window, 200
// below) and square.
class QrCodePicture : public KitWidget
{
    Q_OBJECT

public:
    // Names this program and nothing else: no address, no service.
    static inline const QString kText = QStringLiteral("VANTELO CONEXAO REMOTA");

    explicit QrCodePicture(QWidget *parent = nullptr);

    const QrCode &code() const { return m_code; }
    int side() const;
    QSize sizeHint() const override { return {side(), side()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void rebuild() override;

private:
    QrCode m_code;
};
