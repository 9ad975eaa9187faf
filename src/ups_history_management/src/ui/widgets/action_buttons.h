#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class ButtonCore;

// The right-aligned "Limpar" (outline, always enabled) and "Salvar" (filled,
// enabled by `saveEnabled`) of both tabs, 16 apart.
class ActionButtons : public KitWidget
{
    Q_OBJECT

public:
    ActionButtons(std::function<void()> onClean, std::function<void()> onSave, QWidget *parent = nullptr);
    void setSaveEnabled(bool enabled);

    ButtonCore *cleanButton() const { return m_clean; }
    ButtonCore *saveButton() const { return m_save; }

private:
    ButtonCore *m_clean;
    ButtonCore *m_save;
};
