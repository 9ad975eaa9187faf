#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class AlertChooserCore;
class ButtonCore;
class TelegramBloc;
class TelegramState;

// Step 1: the alert chooser with "Limpar", "Selecionar todos alertas" and
// "Salvar e continuar". It asks for the stored settings when it is made.
class TelegramStepOneView : public KitWidget
{
    Q_OBJECT

public:
    explicit TelegramStepOneView(std::shared_ptr<TelegramBloc> bloc, QWidget *parent = nullptr);

    bool loaded() const { return m_loaded; }
    AlertChooserCore *chooser() const { return m_chooser; }
    ButtonCore *clearButton() const { return m_clear; }
    ButtonCore *selectAllButton() const { return m_selectAll; }
    ButtonCore *saveButton() const { return m_save; }

private:
    void apply(const std::shared_ptr<const TelegramState> &state);

    std::shared_ptr<TelegramBloc> m_bloc;
    bool m_loaded = false;
    AlertChooserCore *m_chooser;
    ButtonCore *m_clear;
    ButtonCore *m_selectAll;
    ButtonCore *m_save;
};
