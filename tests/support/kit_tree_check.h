#pragma once

// Walks a widget tree as a user sees it and lists what looks wrong: a kit
// widget that did not take the window's design or width tier, a label whose
// text does not fit its box, a kit widget that says it cut its text.
// Header-only: only GUI test folders include it.

#include "app/core/ui/widgets/kit_widget.h"

#include <QLabel>
#include <QStringList>
#include <QTextDocument>

#include <QFontMetrics>

#include <cmath>

namespace kit_tree_check {

inline QString describe(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                       : p->objectName();
        path.prepend(name);
        if (path.size() > 4)
            break;
    }
    return path.join(QLatin1Char('/'));
}

inline bool shown(const QWidget *w, const QWidget *top)
{
    return w->isVisibleTo(top) && w->width() > 0 && w->height() > 0;
}

// The width the label's text needs on one line, or -1 when it wraps.
inline int neededWidth(const QLabel *label)
{
    const QString text = label->text();
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        doc.setDocumentMargin(0);
        return int(std::ceil(doc.idealWidth()));
    }
    return QFontMetrics(label->font()).size(0, text).width();
}

inline QStringList problems(QWidget *top, const AppDesign &design, WidthTier tier)
{
    QStringList found;
    for (KitWidget *kit : top->findChildren<KitWidget *>()) {
        if (!shown(kit, top))
            continue;
        if (kit->builtDesign() != &design)
            found << QStringLiteral("%1: built with another design").arg(describe(kit));
        if (kit->builtTier() != tier)
            found << QStringLiteral("%1: built for another width tier").arg(describe(kit));
        if (kit->property("textElided").toBool())
            found << QStringLiteral("%1: text elided").arg(describe(kit));
    }
    for (QLabel *label : top->findChildren<QLabel *>()) {
        if (!shown(label, top) || label->text().isEmpty())
            continue;
        const QRect box = label->contentsRect();
        const int indent = label->indent() > 0 ? label->indent() : 0;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + 1)
                found << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                             .arg(describe(label), label->text().left(40))
                             .arg(needed)
                             .arg(label->height());
        } else if (neededWidth(label) > box.width() - indent + 1) {
            found << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                         .arg(describe(label), label->text().left(40))
                         .arg(neededWidth(label))
                         .arg(box.width() - indent);
        }
    }
    return found;
}

// Every child `slot` shows is inside it and at least as large as it asks.
inline QStringList clipped(QWidget *slot)
{
    QStringList found;
    for (QWidget *child : slot->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(slot))
            continue;
        const QSize hint = child->sizeHint();
        if (!slot->rect().contains(child->geometry()) || child->width() < hint.width()
            || child->height() < hint.height())
            found << QStringLiteral("%1: %2x%3 at %4,%5 in a %6x%7 slot, asks %8x%9")
                         .arg(describe(child))
                         .arg(child->width())
                         .arg(child->height())
                         .arg(child->x())
                         .arg(child->y())
                         .arg(slot->width())
                         .arg(slot->height())
                         .arg(hint.width())
                         .arg(hint.height());
    }
    return found;
}

} // namespace kit_tree_check
