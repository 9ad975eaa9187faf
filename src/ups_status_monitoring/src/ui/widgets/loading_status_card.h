#pragma once

#include "app/core/ui/widgets/kit_widget.h"

// The placeholder of one card while values are missing: the card's size,
// corners, surface and shadow, with two sweeping bars and a sweeping circle
// where the value, the caption and the icon will be.
class LoadingStatusCard : public KitWidget
{
    Q_OBJECT

public:
    explicit LoadingStatusCard(QWidget *parent = nullptr);

    QRect cardRect() const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
};
