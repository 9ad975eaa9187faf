#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

class ButtonCore;
class DialogRoute;
class KitLabel;
class QLabel;
class TelegramBloc;
class TelegramPictureView;
class TelegramState;
class TextController;
class TextFieldCore;
class UrlOpener;

// Step 2: how to create a bot (the QR picture and the link of the
// bot-creation chat) beside the form ("Username Bot", "Token"), the
// one-time code with the link that sends it, and "Tutorial", "Limpar" and
// "Adicionar Bot". What was typed lives as long as the view.
class TelegramStepTwoView : public KitWidget
{
    Q_OBJECT

public:
    TelegramStepTwoView(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener,
                        QWidget *parent = nullptr);
    ~TelegramStepTwoView() override;

    TextFieldCore *usernameField() const { return m_username; }
    TextFieldCore *tokenField() const { return m_token; }
    ButtonCore *tutorialButton() const { return m_tutorial; }
    ButtonCore *clearButton() const { return m_clear; }
    ButtonCore *addButton() const { return m_add; }
    QLabel *botFatherLink() const { return m_botFatherLink; }
    QLabel *codeLine() const;
    QLabel *startLink() const { return m_startLink; }
    DialogRoute *tutorialDialog() const { return m_tutorialDialog; }

    // "https://t.me/<bot>?start=<code>"; empty without a bot name.
    static QString startAddress(const QString &botName, const QString &code);
    static QString codeText(const QString &code);
    static std::optional<QString> validateToken(const QString &token);

    static inline const QString kTokenError = QStringLiteral("Token inválido");

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void apply(const std::shared_ptr<const TelegramState> &state);
    void refreshButtons();
    void refreshStartLink();
    void submit();
    void open(const QString &address);

    std::shared_ptr<TelegramBloc> m_bloc;
    std::shared_ptr<UrlOpener> m_urlOpener;
    TextController *m_usernameText;
    TextController *m_tokenText;
    KitLabel *m_leftTitle;
    KitLabel *m_qrText;
    TelegramPictureView *m_qr;
    KitLabel *m_linkText;
    QLabel *m_botFatherLink;
    KitLabel *m_formTitle;
    TextFieldCore *m_username;
    TextFieldCore *m_token;
    KitLabel *m_code;
    QLabel *m_startLink;
    ButtonCore *m_tutorial;
    ButtonCore *m_clear;
    ButtonCore *m_add;
    QWidget *m_divider;
    QPointer<DialogRoute> m_tutorialDialog;
};
