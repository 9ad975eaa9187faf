#pragma once

class QLayout;
class QObject;
class QWidget;

// Takes a page's step view out of its layout at once: it follows `source`
// (its state holder) no more, is hidden and removed, and is deleted on the
// next turn of the event loop, since a click inside it may have led here.
void retireView(QWidget *view, QLayout *layout, const QObject *source);
