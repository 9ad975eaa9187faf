/*
 * Builds the severity legend once and afterwards only switches its labels in and out of their
 * loading look.
 */
#include "ups_status_monitoring/src/ui/components/severity_label_component.h"

#include "ups_status_monitoring/src/ui/widgets/label_widget.h"

#include <QHBoxLayout>

SeverityLabelComponent::SeverityLabelComponent(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("SeverityLabelComponent"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(50);
    // Equal stretches at both ends keep the labels centred.
    row->addStretch(1);
    m_labels = {
        new LabelWidget(QStringLiteral("Normal"), &AppDesign::primary, this),
        new LabelWidget(QStringLiteral("Alerta"), &AppDesign::alert, this),
        new LabelWidget(QStringLiteral("Falha"), &AppDesign::danger, this),
    };
    for (LabelWidget *label : std::as_const(m_labels))
        row->addWidget(label);
    row->addStretch(1);
}

void SeverityLabelComponent::setState(const std::shared_ptr<const UpsStatusMonitoringState> &state)
{
    // Only LoadingState counts as loading: when disconnected, or for a null state, the labels show
    // their normal look.
    const bool loading = dynamic_cast<const LoadingState *>(state.get()) != nullptr;
    for (LabelWidget *label : std::as_const(m_labels))
        label->setLoading(loading);
}
