#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/qr/qr_code.h"

class QVariantAnimation;

// The help dialog's moving picture: a phone held over the pairing code, its
// scan line sweeping up and down. 250 high (167 in a narrow window); it
// moves only while shown.
class QrScanAnimation : public KitWidget
{
    Q_OBJECT

public:
    explicit QrScanAnimation(QWidget *parent = nullptr);

    bool isRunning() const;
    int pictureHeight() const { return fromMedium() ? 250 : 167; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void rebuild() override;

private:
    QrCode m_code;
    QVariantAnimation *m_sweep;
    qreal m_position = 0;
};
