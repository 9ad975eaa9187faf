/*
 * Shows plain text, justified, in a scrolling label inside a painted border. setText() keeps the
 * raw text in a property of the label and gives the label an escaped HTML version with the text
 * colour written into it. Because of that colour, rebuild() has to read the raw text back and set
 * it again whenever the design or width class changes.
 */
#include "telegram/src/ui/widgets/telegram_text_box.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

TelegramTextBox::TelegramTextBox(QString text, QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("telegramTextBox"));
    auto *layout = new QVBoxLayout(this);
    // Keeps the scroll area off the border, which is 2 wide.
    layout->setContentsMargins(2, 2, 2, 2);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_label = new QLabel(std::move(text));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    m_label->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    m_label->setContentsMargins(8, 6, 8, 6);
    m_scroll->setWidget(m_label);
    // setWidget turns the label's fill on: the box's surface shows through.
    m_label->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    // The label still holds the constructor's text unescaped. This stores it as the plain text,
    // which rebuild() reads back next, so the order matters.
    setText(m_label->text());
    rebuild();
}

void TelegramTextBox::setText(const QString &text)
{
    // Justified needs rich text; the text itself is shown as it is, in the
    // design's text colour.
    m_label->setProperty("plainText", text);
    // Colour and text go into one arg() call, so a "%1" inside the text is not taken for a
    // placeholder.
    m_label->setText(QStringLiteral("<div align=\"justify\" style=\"color:%1\">%2</div>")
                         .arg(design().text.name(), text.toHtmlEscaped()));
}

// The label's own text() would return the markup, not what was passed in.
QString TelegramTextBox::text() const { return m_label->property("plainText").toString(); }

void TelegramTextBox::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    setFixedHeight(t == WidthTier::narrow ? 64 : t == WidthTier::medium ? 72 : 80);
    const TextStyle style = t == WidthTier::wide ? d.p1(d.text) : d.p2(d.text);
    m_label->setFont(style.font(font()));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_label->setPalette(pal);
    QPalette clear = m_scroll->viewport()->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    m_scroll->viewport()->setPalette(clear);
    m_scroll->setPalette(clear);
    setText(text());
    update();
    KitWidget::rebuild();
}

void TelegramTextBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(design().border, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1, half the pen's width, so the border is not clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}
