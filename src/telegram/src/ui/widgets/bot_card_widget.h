#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class IconButton;
class QLabel;

// One added bot: its user name and a close icon in the danger colour that
// asks to delete it.
class BotCardWidget : public KitWidget
{
    Q_OBJECT

public:
    BotCardWidget(QString text, std::function<void()> onDelete, QWidget *parent = nullptr);

    QString text() const;
    IconButton *deleteButton() const { return m_delete; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    IconButton *m_delete;
};
