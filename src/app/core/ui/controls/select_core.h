#pragma once

#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <functional>

class TextFieldCore;
class QVariantAnimation;

// A dropdown select: a read-only TextFieldCore that opens a list of items
// over the window, anchored below the field. The screen owns the selection
// and passes the chosen label back in with `selectedLabel`.
class SelectCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<SelectListModel> items;
        std::function<void(const QVariant &)> onChanged;
        QString label;
        bool enabled = true;
        int width = 300;
        std::optional<QString> selectedLabel;
    };

    explicit SelectCore(Props props, QWidget *parent = nullptr);
    ~SelectCore() override;

    void setProps(Props props);
    const Props &props() const { return m_props; }

    bool isOpen() const { return m_open; }
    QString text() const { return m_controller.text(); }
    TextFieldCore *field() const { return m_field; }
    // The list shown over the window, while there is one.
    QWidget *listWidget() const;

    // Height of the list for `count` items: 50 a row, at most 200.
    static int listHeightFor(int count);

    QSize sizeHint() const override;

protected:
    void rebuild() override;

private:
    friend class SelectListOverlay;
    void toggle();
    void showList();
    void hideList();
    void pick(int index);
    void syncField();

    Props m_props;
    TextFieldCore *m_field;
    TextController m_controller;
    bool m_open = false;
    std::optional<int> m_picked;
    QPointer<QWidget> m_overlay;
    QVariantAnimation *m_animation;
};
