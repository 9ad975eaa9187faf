/*
 * Lays the page out as two titled columns either side of a divider and picks what the right one
 * shows from the bloc's state. The constructor adds the load event, makes every widget once,
 * subscribes build() to the bloc and ends with rebuild(), which sets the sizes. Later states go
 * through build(), which only swaps the device area. Changes of the window's size come through the
 * event filter that watchWindow() installs, and lead back to rebuild().
 */
#include "remote_connection/src/ui/pages/remote_connection_page.h"

#include "app/core/ui/widgets/kit_label.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "remote_connection/src/interactor/remote_connection_bloc.h"
#include "remote_connection/src/ui/components/connection_list_components.h"
#include "remote_connection/src/ui/components/create_connection_component.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

// The line between the two columns: 2 thick in a band 25 wide, 420 high in a
// narrow window and three quarters of the window's height otherwise.
class RemoteConnectionDivider : public KitWidget
{
public:
    using KitWidget::KitWidget;
    // A window 800 high gives 600. A divider that is its own window gets the fixed 420 too, since
    // a height taken from itself would feed back into itself.
    QSize sizeHint() const override
    {
        const QWidget *top = window();
        const int height = tier() == WidthTier::narrow || !top || top == this ? 420 : top->height() * 3 / 4;
        return {25, height};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // In a band 25 wide the line starts at (25 - 2) / 2 = 11, which leaves 11 pixels on its
        // left and 12 on its right.
        p.fillRect(QRect((width() - 2) / 2, 0, 2, height()), design().divider);
    }
    void rebuild() override
    {
        KitWidget::rebuild();
        // The hint depends on the width class, so the layout has to ask for it again.
        updateGeometry();
    }
};

RemoteConnectionPage::RemoteConnectionPage(const RouteContext &context, QWidget *parent)
    : RemoteConnectionPage(context.get<RemoteConnectionBloc>(), parent)
{
}

RemoteConnectionPage::RemoteConnectionPage(std::shared_ptr<RemoteConnectionBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("RemoteConnectionPage"));
    m_bloc->add<LoadRemoteConnectionEvent>();
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    // Each title is also kept in m_titles, so that rebuild() can limit its width.
    const auto title = [this](const QString &text) {
        auto *label = new KitLabel(
            text,
            [](const AppDesign &d, WidthTier t) {
                return t == WidthTier::wide ? d.h2(d.text, 900) : t == WidthTier::medium ? d.h4(d.text, 900)
                                                                                         : d.p1(d.text, 900);
            },
            true, this);
        m_titles << label;
        return label;
    };
    // An empty widget instead of layout spacing: rebuild() can then change its height with the
    // width class.
    const auto gap = [this] {
        auto *spacer = new QWidget(this);
        m_gaps << spacer;
        return spacer;
    };

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(title(kTitle));
    left->addWidget(gap());
    m_pairing = new CreateConnectionComponent(this);
    left->addWidget(m_pairing);
    left->addStretch(1);

    m_divider = new RemoteConnectionDivider(this);
    m_divider->setObjectName(QStringLiteral("remoteConnectionDivider"));

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(title(kDevices));
    right->addWidget(gap());
    m_devices = new QStackedWidget(this);
    right->addWidget(m_devices);
    right->addStretch(1);

    // Three parts spread evenly, aligned at the top.
    m_row->addStretch(1);
    // The columns and the divider have stretch 0 and the four gaps 1 each, so 400 spare pixels
    // become 100 in each gap.
    m_row->addLayout(left, 0);
    m_row->addStretch(1);
    m_row->addWidget(m_divider, 0, Qt::AlignTop);
    m_row->addStretch(1);
    m_row->addLayout(right, 0);
    m_row->addStretch(1);

    blocBuild<RemoteConnectionBloc>(*m_bloc, this, [this](const auto &) { build(); });
    // Everything rebuild() touches exists by now; it returns early while the row or the stack is
    // missing.
    rebuild();
}

RemoteConnectionPage::~RemoteConnectionPage()
{
    // The module's dispose hook closes it again, which does nothing more.
    m_bloc->close();
}

// Any state other than InitialRemoteConnectionState counts as an empty list. The shown widget is
// replaced only when the answer changes between empty and not empty, so a further state of the
// same kind leaves it, and whatever it holds, as it is.
void RemoteConnectionPage::build()
{
    const auto *state = m_bloc->stateAs<InitialRemoteConnectionState>();
    const bool empty = !state || state->model.remoteConnection.empty();
    QWidget *current = m_devices->currentWidget();
    const bool showsEmpty = qobject_cast<EmptyConnectionList *>(current) != nullptr;
    if (current && showsEmpty == empty)
        return;
    if (current) {
        // Removing a widget from the stack does not delete it. The deletion waits for the event
        // loop, so a build() reached from one of the widget's own handlers does not destroy it in
        // the middle of the call.
        m_devices->removeWidget(current);
        current->deleteLater();
    }
    QWidget *next = empty ? static_cast<QWidget *>(new EmptyConnectionList(m_devices))
                          : static_cast<QWidget *>(new AddedConnectionComponent(m_devices));
    m_devices->addWidget(next);
    m_devices->setCurrentWidget(next);
}

// Null as long as build() has not put a widget in the stack.
QWidget *RemoteConnectionPage::deviceArea() const { return m_devices->currentWidget(); }

QWidget *RemoteConnectionPage::divider() const { return m_divider; }

// The window can be a different one after either event, as the page may be constructed before it
// is placed in its final window.
bool RemoteConnectionPage::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        watchWindow();
    return KitWidget::event(event);
}

// Moves the event filter from the window watched before to the present one. A page that is its own
// window installs none.
void RemoteConnectionPage::watchWindow()
{
    QWidget *top = window();
    if (top == m_window || top == this)
        return;
    // The pointer turns null by itself when the old window is destroyed, so nothing is removed
    // from a dead object.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    m_window->installEventFilter(this);
}

// The window already has its new size when Qt delivers the resize, so rebuild() reads the new
// values. The event still goes on to the window unless the base class filters it.
bool RemoteConnectionPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        rebuild();
    return KitWidget::eventFilter(watched, event);
}

QSize RemoteConnectionPage::sizeHint() const
{
    // As wide as the frame's page area.
    QSize hint = KitWidget::sizeHint();
    // A hint of 900 in an area 1200 wide becomes 1200, while one of 1300 stays, so the content's
    // own width is not cut.
    if (const QWidget *area = parentWidget())
        hint.setWidth(std::max(hint.width(), area->contentsRect().width()));
    return hint;
}

void RemoteConnectionPage::rebuild()
{
    KitWidget::rebuild();
    if (!m_row || !m_devices)
        return;
    const QWidget *top = window();
    // A page without an outer window is laid out as if the window were 1280 wide.
    const int windowWidth = top && top != this ? top->width() : 1280;
    // The bottom margin is 32 up to a window width of 1399 and 0 from 1400 on.
    m_row->setContentsMargins(32, 0, 25, windowWidth < 1400 ? 32 : 0);
    const int gap = byTier(tier(), 16, 32, 48);
    for (QWidget *spacer : std::as_const(m_gaps))
        spacer->setFixedHeight(gap);
    // The titles wrap at the width of their column.
    const int column = CreateConnectionComponent::maxWidth(tier());
    for (KitLabel *label : std::as_const(m_titles))
        label->setMaximumWidth(column);
    // The right column is as wide as the device list would be.
    m_devices->setFixedWidth(AddedConnectionComponent::listWidth(tier()));
    // The divider's hint also follows the window's height, which can change within one width
    // class: from 800 to 1000 high, it goes from 600 to 750.
    if (m_divider)
        m_divider->updateGeometry();
}
