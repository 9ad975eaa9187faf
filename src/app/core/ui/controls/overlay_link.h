#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The anchor a header and its dropdown share: the header registers itself
// as the target, and the dropdown, open in the window's overlay, follows
// wherever the target goes (moved, resized, scrolled with its page).
class OverlayLink : public QObject {
    Q_OBJECT
public:
    explicit OverlayLink(QObject *parent = nullptr) : QObject(parent) {}

    void setTarget(QWidget *target);
    QWidget *target() const { return m_target; }
    // The target's rectangle in the coordinates of its window; empty without one.
    QRect targetRect() const;

signals:
    // The target moved or changed size (or went).
    void moved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(bool on);

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};
