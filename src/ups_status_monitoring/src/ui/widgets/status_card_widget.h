#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "ups_status_monitoring/src/interactor/models/card_status_model.h"

#include <memory>

class TooltipCore;
class StatusCardFace;

// One home-screen card: the value and its unit in the grade's colour, the
// caption under them and the tinted icon on a circle at the right. It rises
// while hovered, and explains an alert or a danger in a tooltip when its
// model has a text for that grade. A new model repaints it in place.
class StatusCardWidget : public KitWidget
{
    Q_OBJECT

public:
    explicit StatusCardWidget(std::shared_ptr<const CardStatusModel> model, QWidget *parent = nullptr);

    void setModel(std::shared_ptr<const CardStatusModel> model);
    const std::shared_ptr<const CardStatusModel> &model() const { return m_model; }

    // The grade's colour: primary, alert or danger of the current design.
    QColor severityColor() const;
    // The tooltip around the card; enabled only while the grade has a text.
    TooltipCore *tooltip() const { return m_tooltip; }
    // The painted card (without its shadow room), in this widget's coordinates.
    QRect cardRect() const;
    bool isHovered() const;

protected:
    void rebuild() override;

private:
    void applyTooltip();

    std::shared_ptr<const CardStatusModel> m_model;
    StatusCardFace *m_face;
    TooltipCore *m_tooltip;
};
