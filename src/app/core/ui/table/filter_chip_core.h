#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <optional>

class IconButton;

// What one chip shows: a label and, optionally, ": " and a value.
struct FilterChipModel {
    QString label;
    std::optional<QString> value;

    QString text() const { return value ? label + QStringLiteral(": ") + *value : label; }
    bool operator==(const FilterChipModel &) const = default;
};

// One filter chip: a white-bordered pill with its text and a close mark.
class FilterChipCore : public KitWidget {
    Q_OBJECT
public:
    FilterChipCore(FilterChipModel model, std::function<void()> onRemove, QWidget *parent = nullptr);

    const FilterChipModel &model() const { return m_model; }
    IconButton *closeMark() const { return m_close; }
    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TextStyle textStyle() const;
    int closeSize() const { return tier() == WidthTier::narrow ? 10 : 15; }
    void place();

    FilterChipModel m_model;
    IconButton *m_close;
};
