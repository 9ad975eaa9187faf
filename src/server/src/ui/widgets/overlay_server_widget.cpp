/*
 * Shows a header that opens and closes a list of languages. A tap on the header goes to the
 * controller, whose change signal leads to follow(), which redraws the header and creates or
 * deletes the list. The list is a child of the window's overlay root, so place() has to move it
 * whenever the shared link reports that the header moved. The marked row lives in the list and
 * goes with it.
 */
#include "server/src/ui/widgets/overlay_server_widget.h"

#include "app/core/ui/controls/overlay_core.h"
#include "app/core/ui/controls/overlay_link.h"
#include "app/core/ui/popups/drop_down_placement.h"
#include "app/core/ui/popups/overlay_root.h"
#include "server/src/interactor/server_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kListWidth = 200;
constexpr int kBelowTop = 30;
constexpr int kRowHeight = 40;
} // namespace

// The row count, the list's height and the range of valid taps all come from this list, so they
// stay in step when a language is added.
QStringList OverlayServerWidget::languages()
{
    return {QStringLiteral("Português"), QStringLiteral("Inglês"), QStringLiteral("Espanhol")};
}

OverlayServerWidget::OverlayServerWidget(std::shared_ptr<ServerController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller)), m_link(std::make_shared<OverlayLink>())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new OverlayCore({.link = m_link,
                                .label = QStringLiteral("Linguagem"),
                                .isOpen = false,
                                .width = 200,
                                .onTap = [this] { m_controller->onOpenEvent(); }},
                               this);
    m_header->setObjectName(QStringLiteral("languageHeader"));
    layout->addWidget(m_header, 0, Qt::AlignLeft);
    // Passing this as the context ends both connections with the widget, although the controller
    // is shared and may live longer.
    connect(m_controller.get(), &ServerController::changed, this, [this] { follow(); });
    connect(m_link.get(), &OverlayLink::moved, this, [this] { place(); });
}

OverlayServerWidget::~OverlayServerWidget()
{
    // The list lives in the window's overlay, not under this widget.
    delete m_list.data();
}

void OverlayServerWidget::follow()
{
    // The props are copied, changed in one field and set back, so the link, label and tap handler
    // stay as built.
    OverlayCore::Props props = m_header->props();
    props.isOpen = m_controller->isOpen();
    m_header->setProps(props);
    // The test for an existing list keeps a repeated signal from stacking a second one on top.
    if (m_controller->isOpen() && !m_list) {
        QWidget *root = overlayRootOf(this);
        if (!root)
            return;
        m_list = new ServerLanguageList(root);
        m_list->setObjectName(QStringLiteral("languageList"));
        place();
        m_list->show();
        m_list->raise();
    } else if (!m_controller->isOpen() && m_list) {
        // The QPointer becomes null by itself here, so the next opening builds a new list with no
        // row marked.
        delete m_list.data();
    }
}

void OverlayServerWidget::place()
{
    if (!m_list)
        return;
    QWidget *root = m_list->parentWidget();
    // Without a visible header there is nothing to hang the list on. It is only hidden, so its
    // mark is still there when a later move finds the header visible again.
    if (!m_header->isVisible() || !root) {
        m_list->hide();
        return;
    }
    // The header's rectangle in the root's coordinates, which setGeometry needs as the list is a
    // child of root. With the header's top at 200, the wanted top of the list is 230.
    const QRect anchor(m_header->mapTo(root, QPoint(0, 0)), m_header->size());
    // Inside the window: upward or moved in where there is no room below.
    m_list->setGeometry(placeDropDown(anchor, QPoint(0, kBelowTop), QSize(kListWidth, m_list->sizeHint().height()),
                                      root->rect())
                            .rect);
    m_list->show();
    m_list->raise();
}

ServerLanguageList::ServerLanguageList(QWidget *parent) : KitWidget(parent) {}

QSize ServerLanguageList::sizeHint() const
{
    // Three languages give a list of 200 by 120.
    return {kListWidth, kRowHeight * int(OverlayServerWidget::languages().size())};
}

QRect ServerLanguageList::rowRect(int row) const { return {0, row * kRowHeight, width(), kRowHeight}; }

void ServerLanguageList::tap(int row)
{
    if (row < 0 || row >= OverlayServerWidget::languages().size())
        return;
    m_marked = row;
    update();
}

void ServerLanguageList::mouseReleaseEvent(QMouseEvent *event)
{
    // A release at y 95 gives 95 / 40 = row 2; one at y 130, below the last row, gives 3, which
    // tap() ignores.
    if (event->button() == Qt::LeftButton)
        tap(int(event->position().y()) / kRowHeight);
}

void ServerLanguageList::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A pen one pixel wide is centred on its path, so the inset of half a pixel keeps the whole
    // border inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(box, d.surface);
    p.setPen(QPen(d.border, 1));
    p.drawPath(box);
    p.setFont(d.p1(d.text).font(font()));
    const QStringList names = OverlayServerWidget::languages();
    for (int i = 0; i < names.size(); ++i) {
        const QRect row = rowRect(i);
        if (i == m_marked) {
            QColor mark = d.primary;
            mark.setAlphaF(0.18);
            // One pixel less on each side keeps the mark from covering the list's border.
            p.fillRect(row.adjusted(1, 1, -1, -1), mark);
        }
        p.setPen(i == m_marked ? d.primary : d.text);
        p.drawText(row.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, names.at(i));
    }
}
