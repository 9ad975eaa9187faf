#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Which tutorials were already presented, per tutorial key, in the order the
// keys were added. Stored as one compact JSON object that keeps that order
// ({"home":true,"block_monitoring":false,...}).
class TutorialPresenterModel
{
public:
    TutorialPresenterModel() = default;
    // Every key not yet presented.
    static TutorialPresenterModel notPresented(const QStringList &keys);

    bool contains(const QString &key) const;
    bool value(const QString &key) const;
    // Sets the key, appending it when new.
    void set(const QString &key, bool presented);
    QStringList keys() const;

    QString toJson() const;
    // None when the text is not a JSON object; a member that is not a
    // boolean reads as false.
    static std::optional<TutorialPresenterModel> fromJson(const QString &text);

private:
    QList<std::pair<QString, bool>> m_entries;
};
