/*
 * Builds tutorial pages whose text is either one string or a list, and lets getText() read both
 * forms the same way.
 */
#include "app/utils/tutorial/tutorial_content.h"

TutorialContent TutorialContent::singleText(QStringList images, QString text, QString title, bool isListTutorial)
{
    TutorialContent page;
    page.title = std::move(title);
    page.images = std::move(images);
    page.isListTutorial = isListTutorial;
    page.m_text = std::move(text);
    return page;
}

TutorialContent TutorialContent::multipleTexts(QStringList images, QStringList texts, QString title)
{
    TutorialContent page;
    page.title = std::move(title);
    page.images = std::move(images);
    page.m_text = std::move(texts);
    return page;
}

QString TutorialContent::getText(int index) const
{
    if (const auto *single = std::get_if<QString>(&m_text))
        return *single;
    const auto &texts = std::get<QStringList>(m_text);
    // A page with fewer texts than pictures gives an empty string for the surplus pictures instead
    // of reading past the list.
    return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}
