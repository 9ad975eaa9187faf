#pragma once

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDate>

#include <functional>

// The date picker dialog: a month grid between a first and a last date.
// "OK" ends it with the chosen QDate, "Cancelar" with no result.
class DatePickerCore : public KitWidget {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    DatePickerCore(QDate initial, QDate first, QDate last, QWidget *parent = nullptr,
        Today today = &QDate::currentDate);

    // Opens the picker over a transparent barrier.
    static DialogRoute *show(const QWidget *context, QDate initial, QDate first, QDate last,
        Today today = &QDate::currentDate);

    QDate selected() const { return m_selected; }
    QDate shownMonth() const { return m_month; }
    void select(QDate date);
    void showMonth(QDate anyDayOfMonth);

    // Where the day is drawn in the current month, for tests.
    QRectF dayRect(QDate date) const;
    QRectF okRect() const;
    QRectF cancelRect() const;
    QRectF previousRect() const;
    QRectF nextRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void finish(bool ok);

    QDate m_first, m_last, m_selected, m_month;
    Today m_today;
};
