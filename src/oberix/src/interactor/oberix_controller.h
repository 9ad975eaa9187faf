/*
 * Holds which tutorial text is shown and counts the presses, announcing each move through
 * changed(). The page is clamped to the existing texts while the counter is not, so the two drift
 * apart at the ends. openAt() must come first for each opening, because the controller outlives a
 * single dialog and would otherwise keep the last position.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The tutorial dialog's state, one per module: the page shown (0 or 1) and
// a press counter that tells "Próximo" from "Finalizar" and when to close.
class OberixController : public QObject
{
    Q_OBJECT

public:
    explicit OberixController(QObject *parent = nullptr) : QObject(parent) {}

    static QStringList texts()
    {
        return {
            QStringLiteral("A localização dos dados necessários para o preenchimento da primeira etapa estão na área "
                           "de edição do Alert Gateway listado no menu “Síntese”. Ali encontramos os dados de “Alert "
                           "Gateway IP/Domain Name”, “Chave de Acesso” e “Chave Secreta”."),
            QStringLiteral("Os dados de preenchimento da segunda etapa estão na operação do Alert Gateway chamada "
                           "Modificar Sincronização de Eventos, lá podemos encontrar o “Código do Evento Acionador de "
                           "Entrada” e “Número de Origem do Evento de Entrada”."),
        };
    }
    // The highest index into texts(); it has to grow with that list, since text() looks up m_page
    // without a check of its own.
    static constexpr int kLastPage = 1;

    int page() const { return m_page; }
    int presses() const { return m_presses; }
    QString text() const { return texts().at(m_page); }

    // Opening the dialog for a page.
    void openAt(int page)
    {
        m_page = qBound(0, page, kLastPage);
        // The counter starts level with the page: openAt(1) gives page 1 and 1 press, and a
        // forward() then leaves page 1 but makes it 2 presses.
        m_presses = m_page;
        emit changed();
    }
    void forward()
    {
        m_page = qMin(m_page + 1, kLastPage);
        ++m_presses;
        emit changed();
    }
    void back()
    {
        m_page = qMax(m_page - 1, 0);
        --m_presses;
        emit changed();
    }

signals:
    void changed();

private:
    int m_page = 0;
    int m_presses = 0;
};
