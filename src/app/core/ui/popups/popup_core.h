#pragma once

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class IconButton;

enum class PopupStatus { success, warning, error };

// The standard dialog: title with a close icon, subtitle and content, an
// outline and a filled button, coloured by status. Without its own actions
// it closes its dialog with "OK", "Cancel" or no result.
class PopupCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QString title;
        QString subtitle; // "" shows none
        PopupStatus status = PopupStatus::success;
        QWidget *content = nullptr; // taken over
        std::optional<QString> secondaryText;
        std::function<void()> onSecondary;
        QString primaryText;
        std::function<void()> onPrimary;
        bool showClose = true;
        std::function<void()> onClose;
        bool enabled = true;
    };

    static inline const QString kOk = QStringLiteral("OK");
    static inline const QString kCancel = QStringLiteral("Cancel");

    explicit PopupCore(Props props, QWidget *parent = nullptr);

    static QColor closeIconColor(const AppDesign &design, PopupStatus status);
    static ButtonStatus buttonStatusFor(PopupStatus status);

    ButtonCore *primaryButton() const { return m_primary; }
    ButtonCore *secondaryButton() const { return m_secondary; }
    IconButton *closeButton() const { return m_close; }
    QLabel *titleLabel() const { return m_title; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWith(const QVariant &result);

    Props m_props;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QWidget *m_titleRow;
    QLabel *m_title;
    IconButton *m_close;
    QWidget *m_contentBox;
    QLabel *m_subtitle;
    QWidget *m_actions;
    ButtonCore *m_secondary = nullptr;
    ButtonCore *m_primary;
};
