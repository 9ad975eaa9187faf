/*
 * Shows a fixed set of notes as a numbered list inside a popup. The content widget reads the texts
 * from the static lines(), makes one label for each and styles them in rebuild(), which its
 * constructor calls once the labels exist.
 */
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"

#include "app/core/ui/widgets/kit_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The numbered lines, restyled on a theme switch.
class InfosList : public KitWidget
{
public:
    explicit InfosList(QWidget *parent = nullptr) : KitWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // The numbers come from the position in the list, so inserting or moving a text renumbers
        // the ones after it.
        for (int i = 0; i < InfosPopup::lines().size(); ++i) {
            auto *label = new QLabel(this);
            label->setWordWrap(true);
            label->setTextFormat(Qt::RichText);
            // The label takes rich text for the bold number, so the note is escaped; an ampersand
            // or angle bracket in it could otherwise be read as markup. For i = 0 the prefix is "1
            // - ".
            label->setText(QStringLiteral("<b>%1 - </b>%2").arg(i + 1).arg(InfosPopup::lines().at(i).toHtmlEscaped()));
            m_labels.append(label);
            layout->addWidget(label);
        }
        // Comes after the loop, because rebuild() styles only the labels already in m_labels.
        rebuild();
    }

protected:
    void rebuild() override
    {
        const AppDesign &d = design();
        for (QLabel *label : m_labels) {
            label->setFont(d.p1(d.text).font(font()));
            // Changing a copy of the label's own palette leaves its other colour roles as they
            // are.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, d.text);
            label->setPalette(palette);
        }
        KitWidget::rebuild();
    }

private:
    QList<QLabel *> m_labels;
};

} // namespace

const QStringList &InfosPopup::lines()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Being static, lines() can be called by InfosList before the popup object is complete.
    static const QStringList texts = {
        QStringLiteral("O botão de “Cancelar evento ativo” só é acionável quando uma tarefa esta em andamento;"),
        QStringLiteral("Para cancelar tarefas já agendadas, basta deleta-las por meio da “Lista de Tarefas Agendadas”"),
        QStringLiteral("Os eventos imediatos não podem ser executados enquanto o Shutdown ou outra tarefa estiver em "
                       "andamento;"),
        QStringLiteral("O evento “Desligar PC + UPS” só desligará o UPS, quando a rede elétrica não estiver presente. "
                       "Com a presença de rede elétrica o UPS irá apenas religar após 15 segundos. "),
        QStringLiteral("Tarefas já agendadas não podem ter sua frequência alterada para imediata durante sua edição;"),
        QStringLiteral("Se duas tarefas agendadas em frequências diferentes se coincidirem em sua execução, a "
                       "prioridade é que a primeira seja efetuada e a segunda não. Se uma tarefa agendada coincidir "
                       "com um shutdown, ela não é efetuada;"),
        QStringLiteral("É importante que o sistema esteja aberto pelo menos em segundo plano para registrar e efetuar "
                       "as tarefas agendadas adequadamente."),
    };
    return texts;
}

InfosPopup::InfosPopup(QWidget *parent)
    : PopupCore({.title = QStringLiteral("Informações"),
                 .status = PopupStatus::success,
                 .content = new InfosList,
                 .primaryText = QStringLiteral("Ok")},
                parent)
{
}
