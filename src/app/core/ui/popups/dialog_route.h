#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QGraphicsOpacityEffect;

// How a dialog enters the window.
struct DialogOptions {
    // A click on the barrier (or Escape) closes the dialog with no result.
    bool barrierDismissible = true;
    QColor barrierColor = QColor(0, 0, 0, 138);
    QString barrierLabel;
    int transitionMs = 150;
    // Places the content for the transition's progress t (0 to 1, linear):
    // returns the offset from its resting place and sets the opacity. None
    // fades the content in.
    std::function<QPointF(qreal t, QSizeF content, qreal *opacity)> transition;
    // Stays above the dialogs opened after it (a warning the user must see
    // before anything else), until it is closed.
    bool keepOnTop = false;
};

// One modal dialog over the window: a barrier over everything below it and
// the content centred on it. Dialogs stack; each ends with a result (an
// invalid QVariant for none) and goes away.
class DialogRoute : public QWidget {
    Q_OBJECT
public:
    DialogRoute(QWidget *root, QWidget *content, DialogOptions options);

    QWidget *content() const { return m_content; }
    const DialogOptions &options() const { return m_options; }
    bool isClosed() const { return m_closed; }
    // Ends this dialog with `result`; later calls do nothing.
    void close(const QVariant &result = QVariant());
    // The dialog that holds `widget`, if any.
    static DialogRoute *of(const QWidget *widget);
    // The content's resting geometry inside the route.
    QRect contentRect() const;

signals:
    void finished(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_content;
    QWidget *m_frame;
    DialogOptions m_options;
    QVariantAnimation *m_enter;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    qreal m_t = 0;
    bool m_closed = false;
};
