#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_input_formatter.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>
#include <QValidator>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class IconButton;

enum class KeyboardType { text, name, number, email, phone, datetime, url };
enum class FloatingLabelBehavior { never, automatic, always };

// The kit's text field: a dense underlined field with a floating label, an
// optional hint, suffix icon or password eye, formatters and a validator.
class TextFieldCore : public KitWidget {
    Q_OBJECT
public:
    // Text to error text; none means valid.
    using Validator = std::function<std::optional<QString>(const QString &)>;

    struct Props {
        QString label;
        std::optional<QString> hint;
        QString suffixIcon; // svg asset, "" for none
        std::optional<KeyboardType> keyboardType;
        std::vector<TextInputFormatter> inputFormatters;
        TextController *controller = nullptr; // not owned; none uses one of its own
        std::function<void()> onTap;
        bool readOnly = false;
        bool active = false;
        bool enabled = true;
        bool isPassword = false;
        Validator validator;
        std::optional<FloatingLabelBehavior> floatingLabelBehavior;
        int width = 300;
        bool autofocus = false;
        std::optional<Qt::CursorShape> mouseCursor;
    };

    explicit TextFieldCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }

    QString text() const;
    void setText(const QString &text);
    // Runs the validator, shows its error (or clears it) and tells whether
    // the text is valid.
    bool validate();
    // Takes the error text away without judging the text.
    void clearError();
    // Validates every TextFieldCore below `root`, like a form; true when all pass.
    static bool validateAll(QWidget *root);
    std::optional<QString> errorText() const { return m_error; }
    bool textHidden() const { return m_hidden; }
    QLineEdit *editor() const { return m_edit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void textEdited(const QString &text);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Geometry {
        qreal labelTop, labelHeight, inputTop, inputHeight, underlineY, errorTop;
    };
    Geometry geometryFor() const;
    TextStyle inputStyle() const;
    bool labelFloats() const;
    bool restingLabelFits() const;
    void bindController();
    // Shows the screen's text in the line, past the formatters.
    void showText(const QString &text);
    // The formatters' verdict on the line's text after a keystroke or paste.
    QValidator::State gate(QString &input, int &pos) const;
    void onEdited(const QString &text);
    void layoutChildren();
    QColor suffixTint() const;

    Props m_props;
    QLineEdit *m_edit;
    IconButton *m_eye;
    TextController m_ownController;
    QPointer<TextController> m_controller;
    QString m_lastText;
    std::optional<QString> m_error;
    bool m_hidden = true;
    bool m_focused = false;
    bool m_syncing = false;
    bool m_showing = false;
};
