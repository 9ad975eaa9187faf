#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/root/list_tile_model.h"

#include <QList>
#include <QPointer>

#include <functional>

class QVBoxLayout;
class QVariantAnimation;

// An expandable group of the drawer: a header (icon, title, arrow) and its
// rows. A top-level group has an icon and no route; a nested group has a
// route and no icon and is highlighted when one of its rows is current.
class DrawerExpansionWidget : public KitWidget
{
    Q_OBJECT

public:
    struct Props
    {
        std::function<void()> onExpanded;
        QString title;
        QString icon;
        bool highlighted = false;
        QString route; // empty for a top-level group
        QList<ListTileModel> children;
        std::function<void(const QString &)> onNavigate;
        std::function<void()> onAction;
        QString currentPath;
    };

    explicit DrawerExpansionWidget(Props props, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // The header arrow's turn: 0 down, 1 up (half a turn), 300 ms between.
    qreal arrowTurn() const;
    void setExpanded(bool expanded);
    bool isNested() const { return !m_props.route.isEmpty(); }
    bool highlighted() const { return m_props.highlighted; }
    QString title() const { return m_props.title; }
    // Whether a row of this group (or of a nested one) is the current page.
    bool hasCurrentChild() const;
    static bool isCurrent(const ListTileModel &entry, const QString &currentPath);

protected:
    void rebuild() override;

private:
    void build();

    Props m_props;
    bool m_expanded = false;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_body;
    QVariantAnimation *m_turn;
};
