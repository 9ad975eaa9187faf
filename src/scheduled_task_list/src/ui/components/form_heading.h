#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QLabel;

// A column heading of the task form, drawn in the disabled text colour
// while its column does not apply yet.
class FormHeading : public KitWidget
{
    Q_OBJECT

public:
    explicit FormHeading(QString text, QWidget *parent = nullptr);

    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    QString text() const;
    QLabel *label() const { return m_label; }

protected:
    void rebuild() override;

private:
    QLabel *m_label;
    bool m_dimmed = false;
};
