/*
 * Draws one bot as a rounded card with a shadow, its name and a delete icon. A press on the icon
 * goes to the onDelete callback; the card removes nothing itself. rebuild() puts fonts and colours
 * from the design on the children, while paintEvent() fills the background.
 */
#include "telegram/src/ui/widgets/bot_card_widget.h"

#include "app/core/ui/widgets/icon_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

BotCardWidget::BotCardWidget(QString text, std::function<void()> onDelete, QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("BotCardWidget"));
    setFixedWidth(300);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    m_label = new QLabel(std::move(text), this);
    // A name with characters such as < is shown as it is, not read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(0);
    // With Ignored, the text's width doesn't count in the layout: a long name is cut and the icon
    // keeps its place within the 300 pixels.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_delete = new IconButton(this);
    m_delete->setObjectName(QStringLiteral("deleteBotButton"));
    m_delete->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setOnPressed(std::move(onDelete));
    row->addWidget(m_label, 1);
    row->addWidget(m_delete);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 50));
    setGraphicsEffect(shadow);
    // Needs m_label and m_delete, so it comes after both.
    rebuild();
}

QString BotCardWidget::text() const { return m_label->text(); }

void BotCardWidget::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const TextStyle style = t == WidthTier::narrow ? d.p2(d.text) : t == WidthTier::medium ? d.p1(d.text) : d.h4(d.text);
    m_label->setFont(style.font(font()));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_label->setPalette(pal);
    // The tooltip gives the whole name when the label cuts it.
    m_label->setToolTip(m_label->text());
    m_delete->setTint(d.danger);
    update();
    KitWidget::rebuild();
}

void BotCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, design().surface);
}
