#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <optional>

class IconButton;
class TextFieldCore;

// The recipient input with its square add button. Enter or the button
// submits: a valid address goes to onSubmit and the input empties; anything
// else shows "E-mail inválido.". As part of the form, text still in the input
// refuses the save ("Adicione o e-mail para salvar e continuar.").
class EmailTextField : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::function<void(const QString &)> onSubmit;
        bool enabled = true;
    };

    static inline const QString kInvalid = QStringLiteral("E-mail inválido.");
    static inline const QString kPending = QStringLiteral("Adicione o e-mail para salvar e continuar.");

    explicit EmailTextField(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    QString text() const;
    void setText(const QString &text);
    std::optional<QString> errorText() const { return m_errorText; }
    bool hasFocus() const { return m_hasFocus; }
    TextFieldCore *field() const { return m_field; }
    IconButton *addButton() const { return m_add; }

    void submit();
    static int inputWidth(WidthTier tier);

protected:
    void rebuild() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _handleSubmit();
    void _handleFocusChange(bool focused);
    bool _validateEmail(const QString &text) const;
    void showError(std::optional<QString> error);

    Props m_props;
    TextFieldCore *m_field;
    IconButton *m_add;
    bool m_hasFocus = false;
    std::optional<QString> m_errorText;
    std::optional<QString> m_shown; // what the field's validator reports next
    bool m_forced = false;
};
