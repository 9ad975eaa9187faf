#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include "app/core/ui/popups/dialog_route.h"

#include <QPointer>

class ButtonCore;
class DialogRoute;
class QVariantAnimation;

// One connected device: avatar, name and arrow, the last activity and
// "Desconectar". A tap opens or closes it (500 ms, decelerating); what does
// not fit the height is clipped.
class ConnectionCardWidget : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kName = QStringLiteral("Galaxy S2020");
    static inline const QString kDisconnectTitle = QStringLiteral("Deseja desconectar o aparelho?");

    explicit ConnectionCardWidget(QWidget *parent = nullptr);
    ~ConnectionCardWidget() override;

    bool isOpen() const { return m_open; }
    void toggle();
    // 0 closed to 1 open, as drawn now.
    qreal openness() const { return m_progress; }
    int closedHeight() const;
    int openHeight() const;
    ButtonCore *disconnectButton() const { return m_disconnect; }
    DialogRoute *disconnectDialog() const { return m_dialog; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void rebuild() override;

private:
    void askDisconnect();
    void layoutContent();

    bool m_open = false;
    qreal m_progress = 0;
    QVariantAnimation *m_animation;
    ButtonCore *m_disconnect = nullptr;
    QPointer<DialogRoute> m_dialog;
};
