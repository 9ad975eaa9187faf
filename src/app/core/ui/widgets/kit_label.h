#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class QLabel;

// A text in a style that follows the design and the window's width class
// (picked again at every build), wrapping when asked.
class KitLabel : public KitWidget
{
    Q_OBJECT

public:
    using Style = std::function<TextStyle(const AppDesign &design, WidthTier tier)>;

    KitLabel(QString text, Style style, bool wrap = false, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLabel *label() const { return m_label; }
    void setAlignment(Qt::Alignment alignment);

protected:
    void rebuild() override;

private:
    QLabel *m_label;
    Style m_style;
};
