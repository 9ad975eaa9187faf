#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <variant>

// One page of a tutorial: a title, one or more pictures (asset paths) and
// either one text shown under every picture or one text per picture.
class TutorialContent
{
public:
    static TutorialContent singleText(QStringList images, QString text, QString title, bool isListTutorial = false);
    // One text per picture, in the same order.
    static TutorialContent multipleTexts(QStringList images, QStringList texts, QString title);

    QString title;
    QStringList images;
    // A list tutorial's page leads on to the shared tutorial on lists.
    bool isListTutorial = false;

    // The text under the picture at `index` (the single text whatever the
    // index; empty for an index without a text).
    QString getText(int index) const;
    bool hasSingleText() const { return std::holds_alternative<QString>(m_text); }

private:
    std::variant<QString, QStringList> m_text;
};

Q_DECLARE_METATYPE(QList<TutorialContent>)
