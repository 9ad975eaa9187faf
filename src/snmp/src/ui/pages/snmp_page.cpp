/*
 * Edits one stored SNMP row through two coroutines. The constructor builds the form and starts
 * textInput, which reads the first row into the text controllers; the save button starts saveSnmp,
 * which looks for the row again and then updates or inserts it. Both may be suspended when the
 * page is destroyed, so each keeps its own hold on the store and the database and checks a
 * QPointer before touching the page again. m_saving lets one save run at a time.
 */
#include "snmp/src/ui/pages/snmp_page.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/core/ui/widgets/settings_card.h"
#include "app/core/utils/run_detached.h"
#include "platform/modular/route_context.h"
#include "serial_ups/snmp_settings.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

SnmpPage::SnmpPage(const RouteContext &context, QWidget *parent) : SnmpPage(context.get<SQLiteService>(), parent) {}

// m_settings is built from *m_sqlite, so m_sqlite has to be declared before it in the class:
// members are initialized in order of declaration, not in the order written here. The service must
// not be null, as it is dereferenced at once.
SnmpPage::SnmpPage(std::shared_ptr<SQLiteService> sqlite, QWidget *parent)
    : KitWidget(parent), m_sqlite(std::move(sqlite)), m_settings(std::make_shared<SnmpSettings>(*m_sqlite)),
      m_addressText(new TextController(this)), m_portText(new TextController(this)),
      m_trapPortText(new TextController(this))
{
    setObjectName(QStringLiteral("SnmpPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(16, this);
    m_card->setObjectName(QStringLiteral("snmpCard"));
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(32, 32, 32, 32);
    card->setSpacing(24);
    card->addWidget(new KitLabel(
        QStringLiteral("Configurações SNMP"),
        [](const AppDesign &d, WidthTier t) { return t == WidthTier::narrow ? d.p1(d.text, 700) : d.h4(d.text, 700); },
        false, m_card));
    const auto field = [this](const QString &label, TextController *controller,
                              std::vector<TextInputFormatter> formatters) {
        return new TextFieldCore({.label = label,
                                  .hint = std::nullopt,
                                  .suffixIcon = QString(),
                                  .inputFormatters = std::move(formatters),
                                  .controller = controller,
                                  .width = 225},
                                 m_card);
    };
    m_address = field(QStringLiteral("Endereço IP"), m_addressText, {});
    m_address->setObjectName(QStringLiteral("addressField"));
    m_port = field(QStringLiteral("Porta SNMP"), m_portText, {TextInputFormatters::digitsOnly()});
    m_port->setObjectName(QStringLiteral("portField"));
    m_trapPort = field(QStringLiteral("Porta Traps SNMP"), m_trapPortText, {});
    m_trapPort->setObjectName(QStringLiteral("trapPortField"));
    card->addWidget(m_address, 0, Qt::AlignLeft);
    auto *ports = new QHBoxLayout;
    ports->setSpacing(24);
    ports->addWidget(m_port);
    ports->addWidget(m_trapPort);
    ports->addStretch(1);
    card->addLayout(ports);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // A button callback cannot wait for a coroutine, so the save runs detached and reports its
    // result itself.
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [this] { runDetached(saveSnmp()); }},
                            m_card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_save);
    card->addLayout(buttons);

    // Started last, because textInput writes to the controllers and may run up to its first
    // suspension right away.
    runDetached(textInput());
}

SnmpPage::~SnmpPage() = default;

QCoro::Task<void> SnmpPage::textInput()
{
    // Turns null when the page is destroyed, which can happen while the query is awaited.
    QPointer<SnmpPage> self(this);
    // A local copy, since m_settings cannot be reached through a page that is gone.
    const std::shared_ptr<SnmpSettings> settings = m_settings;
    const std::shared_ptr<SQLiteService> sqlite = m_sqlite; // what the store stands on
    QList<SqlRow> rows;
    try {
        QCoro::Task<QList<SqlRow>> finding = settings->findSnmpConfiguration();
        rows = co_await finding;
    } catch (...) {
        // An unreadable table leaves the fields empty.
    }
    if (!self)
        co_return;
    // Only the first row counts. With no row the texts are left as they are.
    if (!rows.isEmpty()) {
        const SqlRow &row = rows.first();
        m_addressText->setText(row.value(QStringLiteral("ip_address")).toString());
        m_portText->setText(row.value(QStringLiteral("snmp_port")).toString());
        m_trapPortText->setText(row.value(QStringLiteral("snmp_trap_port")).toString());
    }
    // Set for an empty or failed read too, so it marks the end of the attempt and not the presence
    // of data.
    m_filled = true;
}

QCoro::Task<void> SnmpPage::saveSnmp()
{
    // A press while a save runs would insert a second row.
    if (m_saving)
        co_return;
    // All three flags are set before the test, so emptyFlags describes the whole form even when
    // the first field already fails. An empty field ends the save without a snackbar and before
    // m_saving is set.
    m_emptyAddress = m_addressText->text().isEmpty();
    m_emptyPort = m_portText->text().isEmpty();
    m_emptyTrapPort = m_trapPortText->text().isEmpty();
    if (m_emptyAddress || m_emptyPort || m_emptyTrapPort)
        co_return;

    QPointer<SnmpPage> self(this);
    const std::shared_ptr<SnmpSettings> settings = m_settings;
    const std::shared_ptr<SQLiteService> sqlite = m_sqlite; // what the store stands on
    // The texts are copied before the first suspension, so what is typed while the save runs does
    // not get into the row.
    const QString address = m_addressText->text();
    const QString port = m_portText->text();
    const QString trapPort = m_trapPortText->text();
    m_saving = true;
    // Has three outcomes: true after an insert, false after an update, and no value when the store
    // refused or threw. The test at the end asks whether a value is there, not whether it is true.
    std::optional<bool> inserted;
    try {
        // The row is looked up at each save instead of being remembered from loading, so the
        // second save finds the row the first one inserted and updates it by its id.
        QCoro::Task<QList<SqlRow>> finding = settings->findSnmpConfiguration();
        const QList<SqlRow> rows = co_await finding;
        if (!rows.isEmpty()) {
            const int id = rows.first().value(QStringLiteral("id")).toInt();
            QCoro::Task<bool> updating = settings->updateSnmpConfiguration(id, address, port, trapPort);
            if (co_await updating)
                inserted = false;
        } else {
            QCoro::Task<int> adding = settings->addSnmpConfiguration(address, port, trapPort);
            // co_await binds tighter than the comparison, so it is the awaited number that is
            // tested; zero or less counts as a failure.
            if (co_await adding > 0)
                inserted = true;
        }
    } catch (...) {
        // Reported below as a failure; the texts typed are never logged.
    }
    if (!self)
        co_return;
    // Reached after a failure as well, because the catch above swallows the exception; otherwise
    // m_saving would stay true and block every later save.
    m_saving = false;
    if (inserted)
        handleToast(*inserted);
    else
        showSnackbar(this, SnackBarType::error, kError);
}

void SnmpPage::handleToast(bool inserted) { showSnackbar(this, SnackBarType::success, inserted ? kSaved : kChanged); }
