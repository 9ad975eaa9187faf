#pragma once

#include "app/core/ui/widgets/kit_widget.h"

// The placeholder of one status-panel row: a circle for the icon, a bar for
// the label and a short bar for the value, sweeping while shown.
class StatusLoadingWidget : public KitWidget
{
    Q_OBJECT

public:
    explicit StatusLoadingWidget(QWidget *parent = nullptr);

    QRectF circleRect() const;
    QRectF barRect() const;
    QRectF shortBarRect() const;

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
};
