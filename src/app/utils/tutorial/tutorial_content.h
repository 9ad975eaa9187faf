#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One page of a tutorial: a title, one or more pictures and either one text
// for all of them or one text per picture.
struct TutorialContent
{
    QString title;
    QStringList images;
    QStringList texts; // one entry: shown under every picture
    bool isListTutorial = false;

    static TutorialContent singleText(QStringList images, QString text, QString title, bool isListTutorial = false)
    {
        return {std::move(title), std::move(images), {std::move(text)}, isListTutorial};
    }
    static TutorialContent multipleTexts(QStringList images, QStringList texts, QString title)
    {
        return {std::move(title), std::move(images), std::move(texts), false};
    }

    QString getText(int index) const
    {
        if (texts.size() == 1)
            return texts.front();
        return index >= 0 && index < texts.size() ? texts.at(index) : QString();
    }
};

Q_DECLARE_METATYPE(QList<TutorialContent>)
