/*
 * Builds the "not connected" view once in the constructor, then leaves all that depends on the
 * design or the width tier to rebuild. The constructor calls rebuild last, because it uses the
 * labels, the picture and the header layout. Both local widget classes paint themselves: the card
 * reads its colour from the design at paint time, while the picture keeps the tint it was last
 * given.
 */
#include "app/core/ui/widgets/no_connection_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
const QString kPicture = QStringLiteral("assets/icons/usb_not_connected.svg");

// The header card: the surface colour, rounded on its right side only.
class HeaderCard : public KitWidget
{
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        const qreal radius = 16;
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - radius, r.top());
        // The curve's control point is the square corner itself, so the edge bends from 16 pixels
        // before the corner to 16 pixels after it.
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        p.fillPath(path, design().surface);
    }
};

// The picture at a size and tint that the view sets on each build.
class TintedPicture : public QWidget
{
public:
    using QWidget::QWidget;

    void set(QSize size, QColor tint)
    {
        m_tint = tint;
        setFixedSize(size);
        // A new tint at an unchanged size would not repaint by itself.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        SvgIcon::paint(&p, QRectF(rect()), kPicture, m_tint);
    }

private:
    QColor m_tint;
};

// Works on a copy of the label's palette, so its other colour roles stay as they are; QLabel draws
// its text in WindowText.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
} // namespace

NoConnectionCore::NoConnectionCore(bool showHeader, QWidget *parent) : KitWidget(parent), m_showHeader(showHeader)
{
    setObjectName(QStringLiteral("NoConnectionCore"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Without the header its four pointers stay null, and rebuild tests m_header before using any
    // of them.
    if (m_showHeader) {
        m_header = new HeaderCard(this);
        m_headerLayout = new QVBoxLayout(m_header);
        m_headerTitle = new QLabel(QStringLiteral("Status do UPS"), m_header);
        m_headerText = new QLabel(QStringLiteral("Nenhum dado foi encontrado devido problema de conexão!"), m_header);
        m_headerText->setWordWrap(true);
        m_headerText->setAlignment(Qt::AlignCenter);
        m_headerLayout->addWidget(m_headerTitle);
        // The stretch gives the text all the height left under the title, and its centre alignment
        // then places it in the middle of that space.
        m_headerLayout->addWidget(m_headerText, 1);
        row->addWidget(m_header, 0, Qt::AlignTop);
    }

    auto *column = new QWidget(this);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_picture = new TintedPicture(column);
    m_title = new QLabel(QStringLiteral("UPS não conectado"), column);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_hint = new QLabel(
        QStringLiteral("Verifique a conexão USB ou as configurações de rede em caso de comunicação remota."), column);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(100, 0, 100, 0);
    // This stretch and the equal one at the end share the spare height. The 64 pixels added below
    // the hint count as part of the block, so the visible content sits 32 pixels above the true
    // middle.
    columnLayout->addStretch(1);
    columnLayout->addWidget(m_picture, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(32);
    columnLayout->addWidget(m_title);
    columnLayout->addSpacing(16);
    columnLayout->addWidget(m_hint);
    columnLayout->addSpacing(64);
    columnLayout->addStretch(1);
    row->addWidget(column, 1);
    // A virtual call made in a constructor runs this class's own rebuild, not an override in a
    // subclass.
    rebuild();
}

void NoConnectionCore::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const QColor secondary = d.secondaryText;

    // The picture keeps its drawing's proportions at the tier's height.
    const qreal height = byTier<qreal>(t, 144, 153.33, 184);
    const QSizeF natural = SvgIcon::naturalSize(kPicture);
    // A drawing of natural size 200 x 100 at height 184 becomes 184 * 200 / 100 = 368 wide. If no
    // natural height is known, the picture is a square, which also avoids dividing by zero.
    const qreal width = natural.height() > 0 ? height * natural.width() / natural.height() : height;
    // The cast holds because the constructor puts nothing but a TintedPicture in m_picture; the
    // member is a plain QWidget since that class is local to this file.
    static_cast<TintedPicture *>(m_picture)->set(QSize(qRound(width), qRound(height)), secondary);

    m_title->setFont(byTier(t, d.h4(), d.h3(), d.h2()).withWeight(900).font(font()));
    setTextColor(m_title, secondary);
    m_hint->setFont(byTier(t, d.p1(), d.p1(), d.h4()).font(font()));
    setTextColor(m_hint, secondary);

    if (m_header) {
        m_header->setFixedSize(byTier(t, 248, 296, 400), byTier(t, 296, 392, 492));
        if (t == WidthTier::wide)
            m_headerLayout->setContentsMargins(32, 16, 32, 16);
        else
            m_headerLayout->setContentsMargins(16, 13, 16, 13);
        m_headerTitle->setFont(byTier(t, d.p1(), d.h4(), d.h3()).withWeight(900).font(font()));
        setTextColor(m_headerTitle, d.text);
        m_headerText->setFont(byTier(t, d.p2(), d.p1(), d.h4()).withWeight(900).font(font()));
        setTextColor(m_headerText, secondary);
        // The card's surface colour is read while painting, so a design change that leaves its
        // size alone needs this repaint to show.
        m_header->update();
    }
    KitWidget::rebuild();
}
