#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <chrono>
#include <optional>

class QTimer;

// The rich tooltip box: an optional title over a message.
class TooltipBox : public KitWidget {
    Q_OBJECT
public:
    TooltipBox(QString title, QString message, std::optional<QColor> background, QWidget *parent);
    QSize sizeHint() const override;
    const QString &title() const { return m_title; }
    const QString &message() const { return m_message; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF titleRect() const;
    QRectF messageRect() const;
    int boxWidth() const;
    QFont titleFont() const;
    QFont messageFont() const;

    QString m_title;
    QString m_message;
    QColor m_background;
};

// Wraps a widget and shows a rich tooltip once the pointer rests on it.
class TooltipCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QWidget *child = nullptr; // taken over
        std::chrono::milliseconds waitDuration{300};
        QString title;            // "" shows no title
        QString message;
        std::optional<QColor> backgroundColor;
        std::optional<QMargins> margin;
        bool enabled = true;
    };

    explicit TooltipCore(Props props, QWidget *parent = nullptr);
    ~TooltipCore() override;

    void setProps(Props props);
    QWidget *child() const { return m_props.child; }
    // The tooltip shown now, if any.
    TooltipBox *tooltip() const { return m_box; }
    void showTooltip();
    void hideTooltip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Props m_props;
    QTimer *m_wait;
    QPointer<TooltipBox> m_box;
};
