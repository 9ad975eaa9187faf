#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/alerts/base_alert.h"

#include <functional>

class AlertCardCore;
class AlertCardSlot;
class QLabel;
class QScrollArea;

// One column of the alert chooser: a fixed-size box with a dashed rounded
// border that scrolls its nine slots (no scroll bars). Cards are updated in
// place, so an expanded card stays expanded across changes.
class AlertColumnBox : public KitWidget
{
    Q_OBJECT

public:
    AlertColumnBox(bool inSelected, QWidget *parent = nullptr);

    void setColumn(const AlertColumn &column, bool loaded, std::function<void(int, bool)> onToggleAlert,
                   std::function<void(bool, int, int)> onToggleSubAlert);
    void setBoxSize(QSize size);

    AlertCardCore *card(int slot) const;
    bool showsEmptyText() const;
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;

private:
    bool m_inSelected;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QLabel *m_empty;
    QList<AlertCardSlot *> m_slots;
};
