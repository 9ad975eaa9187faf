#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class PopupCore;

// Asks before the recorded history is deleted: "Limpar" runs `onClean`,
// "Cancelar" runs `onCancel`; each then closes the dialog. The close icon
// only closes it.
class ClearDataDialogWidget : public KitWidget
{
    Q_OBJECT

public:
    ClearDataDialogWidget(std::function<void()> onClean, std::function<void()> onCancel, QWidget *parent = nullptr);

    PopupCore *popup() const { return m_popup; }

    static inline const QString kTitle = QStringLiteral("Atenção!");
    static inline const QString kText = QStringLiteral(
        "Se limpar os dados atuais eles não aparecerão nas listagens do histórico do UPS e nem nos futuros arquivos a "
        "serem exportados automaticamente, recomendamos que faça uma exportação manual na listagem antes de limpar "
        "estes dados.");

private:
    void finish(const std::function<void()> &action);

    PopupCore *m_popup;
};
