#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

class OverlayCore;
class OverlayLink;
class ServerController;
class ServerLanguageList;

// The language drop-down of the server page: the kit's "Linguagem" header,
// and, while the controller says open, the list of languages in the
// window's overlay, 200 wide, 30 below the header's top. A tapped language
// is marked; nothing is stored.
class OverlayServerWidget : public KitWidget
{
    Q_OBJECT

public:
    static QStringList languages();

    explicit OverlayServerWidget(std::shared_ptr<ServerController> controller, QWidget *parent = nullptr);
    ~OverlayServerWidget() override;

    OverlayCore *header() const { return m_header; }
    // The open list, if any.
    ServerLanguageList *list() const { return m_list; }

private:
    void follow();
    void place();

    std::shared_ptr<ServerController> m_controller;
    std::shared_ptr<OverlayLink> m_link;
    OverlayCore *m_header = nullptr;
    QPointer<ServerLanguageList> m_list;
};

// The open list: one row per language; a tap marks that row (one mark for
// the whole list) and keeps the list open.
class ServerLanguageList : public KitWidget
{
    Q_OBJECT

public:
    explicit ServerLanguageList(QWidget *parent = nullptr);

    int marked() const { return m_marked; }
    void tap(int row);
    QRect rowRect(int row) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_marked = -1;
};
