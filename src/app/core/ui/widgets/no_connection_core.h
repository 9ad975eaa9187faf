#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QLabel;
class QVBoxLayout;

// The view that status screens show instead of their data while no UPS is
// connected: the unplugged-USB picture, "UPS não conectado" and a hint, and
// with showHeader a "Status do UPS" card on the left.
class NoConnectionCore : public KitWidget
{
    Q_OBJECT

public:
    explicit NoConnectionCore(bool showHeader, QWidget *parent = nullptr);

    bool showHeader() const { return m_showHeader; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *hintLabel() const { return m_hint; }
    QWidget *picture() const { return m_picture; }

protected:
    void rebuild() override;

private:
    bool m_showHeader;
    QWidget *m_header = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_headerText = nullptr;
    QVBoxLayout *m_headerLayout = nullptr;
    QWidget *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
};
