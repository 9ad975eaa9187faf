#pragma once

#include "app/core/ui/popups/snack_bar_type.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QElapsedTimer>

#include <functional>

class QTimer;
class QVariantAnimation;

// The toast card: slides in at the top right of the window, stays while it
// has been shown for less than six seconds without the pointer on it, and
// slides out by itself, on its action or on its close button.
class SnackBarCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QString message;
        std::function<void()> onClose; // run once the toast has left
        std::function<void()> action;
        SnackBarType type = SnackBarType::success;
    };

    static constexpr int kDisplayMs = 6000;

    SnackBarCore(Props props, QWidget *root);

    const Props &props() const { return m_props; }
    void setOnClose(std::function<void()> onClose) { m_props.onClose = std::move(onClose); }
    // Removes the card at once, without its exit and without onClose.
    void dismissNow();
    bool isLeaving() const { return m_leaving; }

    // Layout, in the card's own coordinates, for tests and painting.
    QRectF cardRect() const { return QRectF(QPointF(0, 0), m_cardSize); }
    QRectF actionRect() const { return m_actionRect; }
    QRectF closeRect() const { return m_closeRect; }
    QFont messageFont() const;
    QFont actionFont() const;
    int cardWidth() const;

    // Presses, as a click at those places does.
    void pressAction();
    void pressClose();

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCard();
    void place();
    void slideOut();
    void checkDisplayTime();
    QPointF toCard(const QPointF &widgetPos) const;
    qint64 displayedMs() const;

    Props m_props;
    SnackBarLook m_look;
    QSizeF m_cardSize;
    QRectF m_iconRect, m_messageRect, m_actionRect, m_closeRect;
    QVariantAnimation *m_controller; // slide, 0 above the window to 1 in place
    QVariantAnimation *m_hover;      // 0 normal to 1 enlarged
    QTimer *m_check;
    QElapsedTimer m_running;
    qint64 m_accumulated = 0;
    bool m_hovered = false;
    bool m_leaving = false;
    bool m_closed = false;
    bool m_actionRun = false;
    bool m_actionHovered = false;
    bool m_actionPressed = false;
};
