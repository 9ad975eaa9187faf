#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "block_monitoring/src/interactor/models/block_monitoring_status_list_model.h"

// One row of the status panel: the reading's icon in its grade colour, the
// label with a colon, then the value and its unit in the grade colour.
class StatusWidget : public KitWidget
{
    Q_OBJECT

public:
    explicit StatusWidget(BlockMonitoringStatusListModel model, QWidget *parent = nullptr);

    void setModel(BlockMonitoringStatusListModel model);
    const BlockMonitoringStatusListModel &model() const { return m_model; }

    QColor gradeColor() const;
    // Where the icon, the label and the value are painted.
    QRectF iconRect() const;
    QRectF labelRect() const;
    QRectF valueRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    QFont valueFont() const;
    QString labelText() const;
    qreal iconHeight() const;
    QSizeF iconSize() const;

    BlockMonitoringStatusListModel m_model;
    // The icon's own proportions, read once per icon.
    QSizeF m_naturalIconSize;
};
