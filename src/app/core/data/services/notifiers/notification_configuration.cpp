/*
 * Holds channel rules and tells observers which are enabled whenever the stored settings change.
 * The constructor adds the app rule at once and queues initialize(), which reads the flag and
 * selection and builds the channel's own rule. From then on onUpdate() changes that rule in place.
 * m_own and m_configs share the model by pointer, so a change through one is seen through the
 * other.
 */
#include "app/core/data/services/notifiers/notification_configuration.h"

#include "app/core/data/services/local_storage/local_storage.h"

#include <QPointer>

#include <QTimer>

namespace {

// The app channel takes every event type but inputVoltage and frequency.
QList<EventType> appEventTypes()
{
    QList<EventType> types;
    for (const EventType &type : EventType::values()) {
        if (type != EventType::inputVoltage && type != EventType::frequency)
            types.append(type);
    }
    return types;
}

} // namespace

NotificationConfiguration::NotificationConfiguration(LocalStorage &storage, NotificationType type, QString enabledKey,
                                                     std::optional<QString> selectionKey)
    : m_storage(storage)
    , m_type(type)
    , m_enabledKey(std::move(enabledKey))
    , m_selectionKey(std::move(selectionKey))
{
    auto app = std::make_shared<NotificationConfigModel>();
    app->isEnabled = true;
    app->enabledEventAlerts = appEventTypes();
    putConfig(m_configs, NotificationType::app, std::move(app));
    m_storage.addObserver(this);
    // After construction, so whoever registers right after us sees the first notice.
    QTimer::singleShot(0, this, [this] { initialize(); });
}

NotificationConfiguration::~NotificationConfiguration()
{
    m_storage.removeObserver(this);
}

QStringList NotificationConfiguration::listeningTo() const
{
    QStringList keys{m_enabledKey};
    if (m_selectionKey)
        keys.append(*m_selectionKey);
    return keys;
}

// Names that match no event type are dropped, while order and repeats are kept: three names with
// one unknown give two types.
QList<EventType> NotificationConfiguration::eventTypesFrom(const QStringList &names)
{
    QList<EventType> types;
    for (const QString &name : names) {
        if (const std::optional<EventType> type = EventType::fromName(name))
            types.append(*type);
    }
    return types;
}

// Stores the pointers, not copies of the rules, and replaces the rule of a channel already
// present.
void NotificationConfiguration::addConfigs(const NotificationConfigs &map)
{
    for (const auto &[type, model] : map)
        putConfig(m_configs, type, model);
}

NotificationConfigs NotificationConfiguration::enabledConfigs() const
{
    NotificationConfigs enabled;
    for (const auto &entry : m_configs) {
        // The list is fixed at this moment, but its entries point to the live rules, so a later
        // change to a rule shows through a list handed out earlier.
        if (entry.second->isEnabled)
            enabled.push_back(entry);
    }
    return enabled;
}

void NotificationConfiguration::notifyObservers()
{
    const NotificationConfigs enabled = enabledConfigs();
    for (NotificationConfigurationObserver *observer : std::as_const(m_observers))
        observer->onUpdate(enabled);
}

// None means the value is no flag and is to be ignored. On a channel without a selection key,
// "TRUE" gives true and any other text, such as "1", gives false; with a selection key, text gives
// none. An invalid value turns the channel off.
std::optional<bool> NotificationConfiguration::flagFrom(const QVariant &value) const
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The secure store's flag (the channel without a selection) may come as its text form.
    if (!m_selectionKey && value.typeId() == QMetaType::QString)
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (!value.isValid())
        return false;
    return std::nullopt;
}

QCoro::Task<void> NotificationConfiguration::initialize()
{
    // The configuration may go while the store is read (a quit at start-up).
    QPointer<NotificationConfiguration> self(this);
    try {
        QString enabledKey = m_enabledKey;
        auto readingFlag = m_storage.get<bool>(std::move(enabledKey));
        const std::optional<bool> enabled = co_await readingFlag;
        if (!self)
            co_return;
        // Without a selection key this full list stands, so the channel takes every event type.
        // With a key that is absent from the store the list becomes empty, and the channel selects
        // nothing even when enabled.
        QList<EventType> types = EventType::values();
        if (m_selectionKey) {
            QString selectionKey = *m_selectionKey;
            auto readingSelection = m_storage.getList(std::move(selectionKey));
            const std::optional<QStringList> names = co_await readingSelection;
            // Checked again because each wait is another point at which the object may be
            // destroyed.
            if (!self)
                co_return;
            types = eventTypesFrom(names.value_or(QStringList()));
        }
        QVariantMap map{{QStringLiteral("isEnabled"), enabled.value_or(false)},
                        {QStringLiteral("enabledEventAlerts"), QVariant::fromValue(types)}};
        m_own.clear();
        // onUpdate() ignores changes until this entry exists, so it is put in only when both reads
        // have succeeded.
        putConfig(m_own, m_type, NotificationConfigModel::fromMap(map));
        addConfigs(m_own);
        notifyObservers();
    } catch (const std::exception &) {
        // An unreadable store leaves the channel inactive.
    }
}

void NotificationConfiguration::onUpdate(const QString &key, const QVariant &value)
{
    const std::shared_ptr<NotificationConfigModel> model = findConfig(m_own, m_type);
    if (!model)
        return; // not read yet; the first read takes the new value
    if (key == m_enabledKey) {
        const std::optional<bool> flag = flagFrom(value);
        if (!flag)
            return;
        model->isEnabled = *flag;
    } else if (m_selectionKey && key == *m_selectionKey) {
        // A value of another type keeps the present selection and notifies nobody.
        if (value.typeId() != QMetaType::QStringList)
            return;
        model->enabledEventAlerts = eventTypesFrom(value.toStringList());
    } else {
        return;
    }
    // Puts the channel's own rule back in place, in case addConfigs() was given another model for
    // the same channel.
    addConfigs(m_own);
    notifyObservers();
}
