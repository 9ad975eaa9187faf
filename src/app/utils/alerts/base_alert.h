#pragma once

#include "app/utils/alerts/alert_category.h"
#include "app/utils/alerts/sub_alert_model.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One alert card of a column: the category's key and title and its
// sub-alerts. Its kind is its class (one per category, see
// alert_decorators.h, and PlaceholderAlert for an empty slot).
class BaseAlert
{
public:
    virtual ~BaseAlert() = default;

    const QString &key() const { return m_key; }
    const QString &title() const { return m_title; }
    const QList<SubAlertModel> &subAlerts() const { return m_subAlerts; }
    // None for a placeholder.
    virtual std::optional<AlertCategory> category() const = 0;
    bool isPlaceholder() const { return !category().has_value(); }

    // A new alert of the same class, key and title holding `subAlerts`.
    std::shared_ptr<BaseAlert> copyWith(QList<SubAlertModel> subAlerts) const { return make(std::move(subAlerts)); }
    std::shared_ptr<BaseAlert> clone() const { return make(m_subAlerts); }

    // Flips the sub-alert at `index`; false (and nothing changes) when there
    // is none there.
    bool enable(int index);
    void setAllEnabled(bool enabled);
    QList<bool> flags() const;

protected:
    BaseAlert(QString key, QString title, QList<SubAlertModel> subAlerts)
        : m_key(std::move(key)), m_title(std::move(title)), m_subAlerts(std::move(subAlerts))
    {
    }
    virtual std::shared_ptr<BaseAlert> make(QList<SubAlertModel> subAlerts) const = 0;

private:
    QString m_key;
    QString m_title;
    QList<SubAlertModel> m_subAlerts;
};

using AlertPtr = std::shared_ptr<BaseAlert>;
// One column: nine slots in category order.
using AlertColumn = QList<AlertPtr>;
