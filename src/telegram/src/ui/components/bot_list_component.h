#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class BotCardWidget;
class QVBoxLayout;
class TelegramBloc;

// The added bots of the state shown, in list order, each with its delete
// icon (active on both steps, alerts on or off); "Nenhum bot foi adicionado
// ainda." with the limit when there are none.
class BotListComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit BotListComponent(std::shared_ptr<TelegramBloc> bloc, QWidget *parent = nullptr);

    QList<BotCardWidget *> cards() const;
    bool showsEmpty() const;

    static inline const QString kEmpty = QStringLiteral("Nenhum bot foi adicionado ainda.");
    static inline const QString kLimit = QStringLiteral("(Limite de 4 bots a serem adicionados)");

protected:
    void rebuild() override;

private:
    void apply();

    std::shared_ptr<TelegramBloc> m_bloc;
    QVBoxLayout *m_layout;
    QWidget *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QStringList m_shown;
};
