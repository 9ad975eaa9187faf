/*
 * Wraps a plain-text QLabel whose font and colour come from a style function, asked again with the
 * current design and width tier at each build. The function must not be empty, since rebuild()
 * calls it unchecked, starting in the constructor.
 */
#include "app/core/ui/widgets/kit_label.h"

#include <QLabel>
#include <QVBoxLayout>

KitLabel::KitLabel(QString text, Style style, bool wrap, QWidget *parent)
    : KitWidget(parent), m_label(new QLabel(std::move(text), this)), m_style(std::move(style))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setWordWrap(wrap);
    m_label->setTextFormat(Qt::PlainText);
    if (wrap) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        m_label->setSizePolicy(policy);
        setSizePolicy(policy);
    }
    rebuild();
}

QString KitLabel::text() const { return m_label->text(); }

void KitLabel::setText(const QString &text) { m_label->setText(text); }

void KitLabel::setAlignment(Qt::Alignment alignment) { m_label->setAlignment(alignment); }

void KitLabel::rebuild()
{
    const TextStyle style = m_style(design(), tier());
    // Starts from this widget's own font, not the label's, so styles do not pile up over repeated
    // builds.
    m_label->setFont(style.font(font()));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    m_label->setPalette(palette);
    KitWidget::rebuild();
}
