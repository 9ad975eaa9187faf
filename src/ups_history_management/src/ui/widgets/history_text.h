#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QLabel;

// A paragraph of the history-management page in the body style of the
// width class (12, 16 or 16 pt), wrapped, in the text colour or, while
// `dimmed`, the disabled colour. `bold` follows the text in bold.
class HistoryText : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        QString text;
        QString bold;
        bool dimmed = false;
        bool heading = false; // the whole text in bold
        bool primary = false; // the primary colour (a text button)
    };
    explicit HistoryText(Props props, QWidget *parent = nullptr);
    void setProps(Props props);
    const Props &props() const { return m_props; }
    // The text as shown, without markup.
    QString plainText() const { return m_props.text + m_props.bold; }
    QString boldText() const { return m_props.bold; }
    QLabel *label() const { return m_label; }

protected:
    void rebuild() override;

private:
    Props m_props;
    QLabel *m_label;
};
