#pragma once

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/widgets/kit_widget.h"

class IconButton;
class KitLabel;
class TextController;
class TooltipCore;

// One delay of the automatic-shutdown form: the question with its note
// behind an information icon, and the numeric field with its unit as label.
class ShutdownFormField : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        QString question;
        QString note;
        TextController *controller = nullptr; // not owned
        QString unit;
        bool enabled = true;
        TextFieldCore::Validator validator;
        int maxDigits = 3;
    };

    explicit ShutdownFormField(Props props, QWidget *parent = nullptr);

    void setEnabledField(bool enabled);
    const Props &props() const { return m_props; }
    TextFieldCore *field() const { return m_field; }
    TooltipCore *noteTooltip() const { return m_tooltip; }
    KitLabel *questionLabel() const { return m_question; }
    IconButton *infoIcon() const { return m_icon; }

signals:
    void edited(const QString &text);

protected:
    void rebuild() override;

private:
    TextFieldCore::Props fieldProps() const;

    Props m_props;
    KitLabel *m_question = nullptr;
    IconButton *m_icon = nullptr;
    TooltipCore *m_tooltip = nullptr;
    TextFieldCore *m_field = nullptr;
};
