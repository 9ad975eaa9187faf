#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>

#include <functional>
#include <optional>

class DialogRoute;

// A dialog that picks a day of the week. "OK" ends it with a map of "date"
// (the next such day from now, today included, at the current time of day)
// and "weekday" (the day's full name); "Cancelar" with no result.
class WeekdayPickerCore : public KitWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static const QStringList &weekdayNames(); // Sunday first

    // `initialWeekday` 1 (Monday) to 7 (Sunday), or none for today.
    explicit WeekdayPickerCore(std::optional<int> initialWeekday, QWidget *parent = nullptr,
        Clock clock = &QDateTime::currentDateTime);

    static DialogRoute *show(const QWidget *context, std::optional<int> initialWeekday,
        Clock clock = &QDateTime::currentDateTime);

    int selected() const { return m_selected; }
    void select(int index);
    // The result "OK" gives for the chosen day.
    QVariantMap result() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF dayRect(int index) const;
    QRectF okRect() const;
    QRectF cancelRect() const;
    void finish(bool ok);

    Clock m_clock;
    int m_selected;
};
