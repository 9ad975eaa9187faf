#pragma once

#include "app/core/ui/popups/popup_core.h"

// The dialog that shows an e-mail error: its title, its message and a
// picture of a failed letter, with one "Ok" button.
class EmailErrorPopupCore : public PopupCore {
    Q_OBJECT
public:
    EmailErrorPopupCore(const QString &errorTitle, const QString &errorMessage, QWidget *parent = nullptr);

    // Any error with `title` and `message`, such as the e-mail exceptions.
    template <typename Error>
    explicit EmailErrorPopupCore(const Error &error, QWidget *parent = nullptr)
        : EmailErrorPopupCore(error.title(), error.message(), parent)
    {
    }

    static QSize imageSizeFor(WidthTier tier);

protected:
    void rebuild() override;

private:
    static QWidget *buildContent(const QString &message);
};
