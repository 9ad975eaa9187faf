/*
 * Shows the plain and bold parts of a paragraph in one rich-text label. Both setProps and a kit
 * rebuild go through rebuild, which derives colour, font and markup afresh from the props, the
 * design and the width tier.
 */
#include "ups_history_management/src/ui/widgets/history_text.h"

#include <QLabel>
#include <QVBoxLayout>

HistoryText::HistoryText(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    layout->addWidget(m_label);
    rebuild();
}

void HistoryText::setProps(Props props)
{
    m_props = std::move(props);
    rebuild();
}

void HistoryText::rebuild()
{
    const AppDesign &d = design();
    // Dimmed wins over primary, so a disabled text button looks disabled.
    const QColor color = m_props.dimmed ? d.disabled : m_props.primary ? d.primary : d.text;
    const TextStyle style = fromMedium() ? d.p1(color, m_props.heading ? 700 : 400)
                                         : d.p2(color, m_props.heading ? 700 : 400);
    m_label->setFont(style.font(font()));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, color);
    m_label->setPalette(pal);
    // Both parts are escaped because the label parses HTML: "a<b" must appear as typed, and only
    // the added tag may format.
    QString html = m_props.text.toHtmlEscaped();
    if (!m_props.bold.isEmpty())
        html += QStringLiteral("<b>%1</b>").arg(m_props.bold.toHtmlEscaped());
    m_label->setText(html);
    KitWidget::rebuild();
}
