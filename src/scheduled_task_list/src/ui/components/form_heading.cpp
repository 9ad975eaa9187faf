#include "scheduled_task_list/src/ui/components/form_heading.h"

#include <QHBoxLayout>
#include <QLabel>

FormHeading::FormHeading(QString text, QWidget *parent) : KitWidget(parent), m_label(new QLabel(std::move(text), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setWordWrap(true);
    rebuild();
}

void FormHeading::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    rebuild();
}

QString FormHeading::text() const { return m_label->text(); }

void FormHeading::rebuild()
{
    const AppDesign &d = design();
    const QColor color = m_dimmed ? d.disabled : d.text;
    m_label->setFont(d.h4(color, 600).font(font()));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
    // Dimmed, it heads a section the user cannot use yet.
    m_label->setEnabled(!m_dimmed);
    KitWidget::rebuild();
}
