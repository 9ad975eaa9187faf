#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <qcoro/qcorotask.h>

#include <memory>

class ButtonCore;
class SQLiteService;
class SettingsCard;
class SnmpSettings;
class TextController;
class TextFieldCore;
struct RouteContext;

// The page of "/snmp": the address and the two ports of the one
// snmp_configuration row. The first save inserts the row, later saves
// update it; texts are stored as typed.
class SnmpPage : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kSaved = QStringLiteral("Configurações salvas com sucesso!");
    static inline const QString kChanged = QStringLiteral("Configurações alteradas com sucesso!");
    static inline const QString kError =
        QStringLiteral("Erro ao salvar as configurações, por favor tente novamente.");

    explicit SnmpPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit SnmpPage(std::shared_ptr<SQLiteService> sqlite, QWidget *parent = nullptr);
    ~SnmpPage() override;

    TextFieldCore *addressField() const { return m_address; }
    TextFieldCore *portField() const { return m_port; }
    TextFieldCore *trapPortField() const { return m_trapPort; }
    ButtonCore *saveButton() const { return m_save; }
    SettingsCard *card() const { return m_card; }
    // The stored row has been read into the fields (or found absent or unreadable).
    bool isFilled() const { return m_filled; }
    bool isSaving() const { return m_saving; }
    // Which fields were empty at the last save attempt (address, port, trap port).
    QList<bool> emptyFlags() const { return {m_emptyAddress, m_emptyPort, m_emptyTrapPort}; }

    // Fills the fields from the first stored row, if any.
    QCoro::Task<void> textInput();
    // Checks the fields, then inserts or updates the row and reports it.
    QCoro::Task<void> saveSnmp();

private:
    void handleToast(bool inserted);

    std::shared_ptr<SQLiteService> m_sqlite;
    // Shared with the coroutines, which may outlive the page.
    std::shared_ptr<SnmpSettings> m_settings;
    TextController *m_addressText = nullptr;
    TextController *m_portText = nullptr;
    TextController *m_trapPortText = nullptr;
    bool m_emptyAddress = false;
    bool m_emptyPort = false;
    bool m_emptyTrapPort = false;
    bool m_filled = false;
    bool m_saving = false;

    SettingsCard *m_card = nullptr;
    TextFieldCore *m_address = nullptr;
    TextFieldCore *m_port = nullptr;
    TextFieldCore *m_trapPort = nullptr;
    ButtonCore *m_save = nullptr;
};
