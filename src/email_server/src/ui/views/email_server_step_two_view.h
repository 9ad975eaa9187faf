#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class AlertChooserCore;
class ButtonCore;
class EmailServerBloc;
class EmailServerState;

// Step 1: the alert chooser with "Limpar", "Selecionar todos alertas" and
// "Salvar e finalizar", and the toasts of the load and the save.
class EmailServerStepTwoView : public KitWidget
{
    Q_OBJECT

public:
    explicit EmailServerStepTwoView(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent = nullptr);

    bool loaded() const { return m_loaded; }
    AlertChooserCore *chooser() const { return m_chooser; }
    ButtonCore *clearButton() const { return m_clear; }
    ButtonCore *selectAllButton() const { return m_selectAll; }
    ButtonCore *saveButton() const { return m_save; }

    static inline const QString kSaved = QStringLiteral("Alertas de e-mail configurados com sucesso!");

private:
    void apply(const std::shared_ptr<const EmailServerState> &state);

    std::shared_ptr<EmailServerBloc> m_bloc;
    bool m_loaded = false;
    AlertChooserCore *m_chooser;
    ButtonCore *m_clear;
    ButtonCore *m_selectAll;
    ButtonCore *m_save;
};
