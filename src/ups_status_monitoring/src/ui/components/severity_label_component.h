#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "ups_status_monitoring/src/interactor/states/ups_status_monitoring_state.h"

#include <memory>

class LabelWidget;

// The legend under the cards: "Normal", "Alerta" and "Falha" in their
// colours, sweeping placeholders while loading.
class SeverityLabelComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit SeverityLabelComponent(QWidget *parent = nullptr);

    void setState(const std::shared_ptr<const UpsStatusMonitoringState> &state);
    QList<LabelWidget *> labels() const { return m_labels; }

private:
    QList<LabelWidget *> m_labels;
};
