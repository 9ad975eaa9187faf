#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QStringList>

#include <functional>

class EmailTextField;
class QLabel;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class WrapLayout;

// The recipients: the input on top and, under it, a scrolling box of chips
// in the order added (an address already listed is not added twice). Every
// change is reported through onChanged with the whole list.
class EmailChipsWidget : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::function<void(const QStringList &)> onChanged;
        bool enabled = true;
    };

    static inline const QString kEmptyText = QStringLiteral("E-mails adicionados");

    explicit EmailChipsWidget(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const QStringList &emails() const { return m_emails; }
    // Shows exactly these addresses (the holder's record), telling nobody.
    void setEmails(const QStringList &emails);
    EmailTextField *input() const { return m_input; }
    // The close icon of the chip at `index` (for tests).
    QWidget *chipCloseButton(int index) const;
    bool showsEmptyText() const;

    static QSize boxSize(WidthTier tier);
    QScrollArea *chipsView() const { return m_scroll; }

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _handleAddEmail(const QString &address);
    void _handleRemoveEmail(int index);
    void rebuildChips();
    void fitRows(int chipHeight);
    static void styleBar(QScrollBar *bar);

    // The box's inner margin and the room between chips and rows.
    static constexpr int kInset = 8;
    static constexpr int kSpacing = 8;
    static constexpr int kBarWidth = 7;
    static constexpr int kMinInset = 4;

    Props m_props;
    QStringList m_emails;
    EmailTextField *m_input;
    QWidget *m_box;
    QVBoxLayout *m_boxLayout;
    QScrollArea *m_scroll;
    QWidget *m_chips;
    WrapLayout *m_wrap;
    QLabel *m_empty;
};
