#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <memory>

class CreateConnectionComponent;
class KitLabel;
class QHBoxLayout;
class QStackedWidget;
class RemoteConnectionBloc;
class RemoteConnectionDivider;
struct RouteContext;

// The page of "/remote_connection": the pairing card on the left and the
// connected devices on the right, across the window's width. Pairing does
// not exist: the code is a fixed picture and the list stays empty; the page
// opens no connection.
class RemoteConnectionPage : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Monitore seu UPS através de outro aparelho");
    static inline const QString kDevices = QStringLiteral("Aparelhos conectados");

    explicit RemoteConnectionPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit RemoteConnectionPage(std::shared_ptr<RemoteConnectionBloc> bloc, QWidget *parent = nullptr);
    ~RemoteConnectionPage() override;

    const std::shared_ptr<RemoteConnectionBloc> &bloc() const { return m_bloc; }
    CreateConnectionComponent *pairing() const { return m_pairing; }
    // The empty-list notice or the device list, whichever the state asks for.
    QWidget *deviceArea() const;
    QWidget *divider() const;
    QSize sizeHint() const override;

protected:
    void rebuild() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // The divider's height and the bottom margin follow the window's size,
    // not only its width class.
    void watchWindow();

    std::shared_ptr<RemoteConnectionBloc> m_bloc;
    QHBoxLayout *m_row = nullptr;
    QList<KitLabel *> m_titles;
    QList<QWidget *> m_gaps;
    CreateConnectionComponent *m_pairing = nullptr;
    RemoteConnectionDivider *m_divider = nullptr;
    QStackedWidget *m_devices = nullptr;
    QPointer<QWidget> m_window;
};
