#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class TooltipCore;

// The information icon of the task form: its note shows on hover.
class InfoIcon : public KitWidget
{
    Q_OBJECT

public:
    InfoIcon(QString title, QString message, QWidget *parent = nullptr);

    TooltipCore *tooltip() const { return m_tooltip; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }

private:
    TooltipCore *m_tooltip;
    QString m_title;
    QString m_message;
};
