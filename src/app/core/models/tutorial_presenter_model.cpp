/*
 * Keeps key and flag pairs in insertion order and converts them to and from JSON text. Since
 * QJsonObject would lose that order, writing joins the text by hand, and reading takes the values
 * from Qt's parser but the order from a second scan of the same text. Lookups walk the list, and
 * set keeps the keys unique.
 */
#include "app/core/models/tutorial_presenter_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Leaves quoting and escaping to Qt: the text is written as a one-element array, ["home"], and
// cutting off the brackets leaves "home".
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The member names of a valid JSON object text, in the order they are
// written (Qt's object sorts them).
QStringList memberOrder(const QString &text)
{
    // With {"b":{"x":1},"a":true} the outer brace gives depth 1 and expects a name, so b is taken;
    // x lies at depth 2 and is skipped; the comma back at depth 1 expects a name again, so a
    // follows.
    QStringList names;
    int depth = 0;
    bool expectName = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype start = i;
            // Brackets, commas and escaped quotes inside a string must not count as structure, so
            // the whole literal is consumed here and i stops on its closing quote.
            for (++i; i < text.size() && text.at(i) != QLatin1Char('"'); ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            }
            if (depth == 1 && expectName) {
                // Parsing the literal decodes its escapes, so the name equals the key that
                // fromJson looks up in the parsed object.
                const QString literal = QLatin1Char('[') + text.mid(start, i - start + 1) + QLatin1Char(']');
                names.append(QJsonDocument::fromJson(literal.toUtf8()).array().at(0).toString());
                expectName = false;
            }
        } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
            expectName = depth == 1;
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            expectName = true;
        }
    }
    return names;
}

} // namespace

TutorialPresenterModel TutorialPresenterModel::notPresented(const QStringList &keys)
{
    TutorialPresenterModel model;
    for (const QString &key : keys)
        model.set(key, false);
    return model;
}

bool TutorialPresenterModel::contains(const QString &key) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

bool TutorialPresenterModel::value(const QString &key) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    // An unknown key reads like one not yet presented; contains tells the two apart.
    return false;
}

void TutorialPresenterModel::set(const QString &key, bool presented)
{
    for (auto &entry : m_entries) {
        if (entry.first == key) {
            // Changing the entry in place keeps the key's position in the order.
            entry.second = presented;
            return;
        }
    }
    m_entries.append({key, presented});
}

QStringList TutorialPresenterModel::keys() const
{
    QStringList keys;
    for (const auto &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

QString TutorialPresenterModel::toJson() const
{
    QString text = QStringLiteral("{");
    for (const auto &entry : m_entries) {
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += jsonString(entry.first) + QLatin1Char(':')
            + (entry.second ? QLatin1String("true") : QLatin1String("false"));
    }
    return text + QLatin1Char('}');
}

std::optional<TutorialPresenterModel> TutorialPresenterModel::fromJson(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // memberOrder relies on well-formed text, so this check must come before it.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    TutorialPresenterModel model;
    // A repeated name counts once, with the value the parser kept.
    for (const QString &key : memberOrder(text)) {
        if (!model.contains(key))
            model.set(key, object.value(key).toBool(false));
    }
    return model;
}
