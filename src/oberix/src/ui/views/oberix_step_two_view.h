#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <memory>

class ButtonCore;
class OberixBloc;
class QHBoxLayout;
class QLabel;
class TextController;
class TextFieldCore;

namespace Oberix {
class OberixState;
}

// The second step: the trigger event code and the event source number, with
// "Tutorial", "Testar conexão" and "Salvar e conectar" (which stores the six
// settings and starts the link). Filled from the model when created.
class OberixStepTwoView : public KitWidget
{
    Q_OBJECT

public:
    // `focus` is "trigger" or "source": that field takes the focus on entry.
    OberixStepTwoView(std::shared_ptr<OberixBloc> bloc, std::function<void(int)> openTutorial, QString focus,
                      QWidget *parent = nullptr);

    TextFieldCore *triggerField() const { return m_trigger; }
    TextFieldCore *sourceField() const { return m_source; }
    ButtonCore *tutorialButton() const { return m_tutorial; }
    ButtonCore *testButton() const { return m_test; }
    ButtonCore *saveButton() const { return m_save; }

    static inline const QString kText = QStringLiteral(
        "Para finalizar a sincronização é necessário preencher o código do evento acionador de entrada e o número da "
        "origem do evento de entrada, esses dados são encontrados ao editar o Alert Gateway criado.");

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;

private:
    void updateControls();
    bool filled() const;

    std::shared_ptr<OberixBloc> m_bloc;
    QString m_focus;
    bool m_enabled = false;
    TextController *m_triggerText;
    TextController *m_sourceText;
    QLabel *m_intro;
    QHBoxLayout *m_row;
    TextFieldCore *m_trigger;
    TextFieldCore *m_source;
    ButtonCore *m_tutorial;
    ButtonCore *m_test;
    ButtonCore *m_save;
};
