#pragma once

class QCoreApplication;

// Qt's own texts (the buttons and labels of the file dialogs, the context
// menus of text fields) in Brazilian Portuguese, from the translations the
// system's Qt installs.
class QtTranslations
{
public:
    // Installs them on `app`, which owns them from then on. False when they
    // are not installed on this machine: Qt then speaks English.
    static bool install(QCoreApplication &app);
};
