#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QVariantAnimation;

// A picture masked by a moving grey gradient: one second from gradient A to
// B to C, then back, for as long as it is shown.
class SvgAnimationWidget : public KitWidget
{
    Q_OBJECT

public:
    SvgAnimationWidget(QString asset, QSize size, QWidget *parent = nullptr);

    void setImageSize(QSize size);
    bool isAnimating() const;
    // Progress 0..1 of the current sweep (for tests).
    qreal progress() const { return m_t; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_asset;
    QSize m_size;
    QVariantAnimation *m_animation;
    qreal m_t = 0;
};
