#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class IconButton;
class TooltipCore;

// The information icon beside a switch (20, 25 or 30 high by width class);
// its "Nota" shows on hover.
class InfoNote : public KitWidget
{
    Q_OBJECT

public:
    explicit InfoNote(QString message, QWidget *parent = nullptr);
    TooltipCore *tooltip() const { return m_tooltip; }
    QString message() const { return m_message; }

protected:
    void rebuild() override;

private:
    IconButton *m_icon;
    TooltipCore *m_tooltip;
    QString m_message;
};
