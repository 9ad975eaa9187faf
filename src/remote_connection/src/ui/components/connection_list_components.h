#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class ConnectionCardWidget;
class KitLabel;
class QVBoxLayout;

// What stands under "Aparelhos conectados" while no device is connected.
class EmptyConnectionList : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kNone = QStringLiteral("Nenhum aparelho foi adicionado ainda.");
    static inline const QString kLimit = QStringLiteral("(Limite de 4 aparelhos a serem adicionados)");

    explicit EmptyConnectionList(QWidget *parent = nullptr);

protected:
    void rebuild() override;

private:
    QVBoxLayout *m_layout = nullptr;
};

// The connected devices' cards. Nothing fills the list (there is no
// pairing), so when shown it draws four cards with the fixed texts.
class AddedConnectionComponent : public KitWidget
{
    Q_OBJECT

public:
    static constexpr int kCards = 4;

    explicit AddedConnectionComponent(QWidget *parent = nullptr);

    QList<ConnectionCardWidget *> cards() const { return m_cards; }
    static int listWidth(WidthTier tier) { return byTier(tier, 306, 436, 692); }

protected:
    void rebuild() override;

private:
    QVBoxLayout *m_layout = nullptr;
    QList<ConnectionCardWidget *> m_cards;
};
