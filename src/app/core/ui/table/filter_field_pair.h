#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_input_formatter.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QString>

class TextFieldCore;

// The two fields of one of the filter dialog's ranges side by side, a start
// and an end, each opening its picker when tapped (and marked active until
// tapped again); what is typed is never read back. The date and the time
// ranges differ only in their look and their picker.
class FilterFieldPair : public KitWidget {
    Q_OBJECT
public:
    struct Look {
        QString startLabel;
        QString endLabel;
        QString icon;
        TextInputFormatter mask;
        // Object names of the two fields.
        QString startName;
        QString endName;
    };

    TextFieldCore *startField() const { return m_start; }
    TextFieldCore *endField() const { return m_end; }

protected:
    FilterFieldPair(Look look, QWidget *parent);

    void rebuild() override;
    // Opens the picker of the start field, or of the end one.
    virtual void openPicker(bool start) = 0;
    // What the start field, or the end one, shows.
    void setText(bool start, const QString &text);

private:
    void tapped(bool start);
    void syncFields();

    Look m_look;
    TextController m_startText;
    TextController m_endText;
    TextFieldCore *m_start;
    TextFieldCore *m_end;
    bool m_startActive = false;
    bool m_endActive = false;
};
