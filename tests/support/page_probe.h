#pragma once

// What a page test does to a kit page as a user would, and reads back: typing
// into a field, the toast on screen. Header-only; GUI test folders only.

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/snack_bar_core.h"

#include <QLineEdit>
#include <QTest>

// Replaces a field's text as typing does (select all, then the keys).
inline void typeText(QLineEdit *editor, const QString &text)
{
    editor->setFocus();
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
}

// Empties a kit field first (select all, Backspace), then types: a validator
// then judges the typed text alone, not the text it would replace.
inline void clearAndType(TextFieldCore *field, const QString &text)
{
    QLineEdit *editor = field->editor();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}

// The message of the toast on screen (not one leaving), or empty.
inline QString shownToast(DialogHost *dialogs)
{
    SnackBarCore *current = dialogs ? dialogs->currentToast() : nullptr;
    return current && !current->isLeaving() ? current->props().message : QString();
}
