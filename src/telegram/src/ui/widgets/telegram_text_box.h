#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QLabel;
class QScrollArea;

// A justified text in a bordered box (the design's border colour, 2 wide,
// rounded 4) of a fixed height per width class (64, 72, 80) that scrolls
// when the text is longer.
class TelegramTextBox : public KitWidget
{
    Q_OBJECT

public:
    explicit TelegramTextBox(QString text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QLabel *label() const { return m_label; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollArea *m_scroll;
    QLabel *m_label;
};
