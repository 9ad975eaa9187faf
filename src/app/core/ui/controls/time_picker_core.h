#pragma once

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QTime>

class QLineEdit;

// The time picker dialog: a 24-hour dial (hours, then minutes) and, when
// allowed, a switch to typing the time. "OK" ends it with the QTime,
// "Cancelar" with no result.
class TimePickerCore : public KitWidget {
    Q_OBJECT
public:
    enum class Mode { dial, input };
    enum class Part { hour, minute };

    struct Props {
        QTime initial;
        QString helpText = QStringLiteral("Selecione o horário");
        QString cancelText = QStringLiteral("Cancelar");
        QString confirmText = QStringLiteral("OK");
        bool entryModeSwitch = true;
    };

    explicit TimePickerCore(Props props, QWidget *parent = nullptr);

    // Opens the picker over a transparent barrier.
    static DialogRoute *show(const QWidget *context, Props props);

    QTime time() const { return QTime(m_hour, m_minute); }
    Mode mode() const { return m_mode; }
    Part part() const { return m_part; }
    void setMode(Mode mode);
    void setPart(Part part) { m_part = part; update(); }

    // Places, for tests: the centre of the dial and where a value sits on it.
    QPointF dialCenter() const;
    QPointF dialPoint(Part part, int value) const;
    QRectF okRect() const;
    QRectF cancelRect() const;
    QRectF modeRect() const;
    QRectF hourBox() const;
    QRectF minuteBox() const;
    QLineEdit *hourEdit() const { return m_hourEdit; }
    QLineEdit *minuteEdit() const { return m_minuteEdit; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pickOnDial(const QPointF &at);
    void finish(bool ok);
    bool readInput();

    Props m_props;
    int m_hour;
    int m_minute;
    Mode m_mode = Mode::dial;
    Part m_part = Part::hour;
    bool m_dragging = false;
    QLineEdit *m_hourEdit;
    QLineEdit *m_minuteEdit;
};
