#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class OberixBloc;
class QLabel;

namespace Oberix {
class OberixState;
}

// The two markers of the Oberix page, "Sincronização\nAlert Gateway" and
// "Finalização da\nSincronização", joined by a line. Both lead to their step
// while the integration is on; neither does anything while it is off.
class StepperComponent : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString kFirstLabel = QStringLiteral("Sincronização\nAlert Gateway");
    static inline const QString kSecondLabel = QStringLiteral("Finalização da\nSincronização");

    // How a state draws the stepper.
    struct Look
    {
        bool firstEditIcon;         // else the digit "1"
        bool firstHighlighted;      // label and border
        bool secondEditIcon;        // else the digit "2"
        bool secondHighlighted;     // marker and line
        bool secondLabelHighlighted;
        bool clickable;
        bool operator==(const Look &) const = default;
    };
    static Look lookOf(const Oberix::OberixState &state);

    explicit StepperComponent(std::shared_ptr<OberixBloc> bloc, QWidget *parent = nullptr);

    void tapFirst();
    void tapSecond();
    QWidget *firstStep() const { return m_firstHit; }
    QWidget *secondStep() const { return m_secondHit; }
    const Look &look() const { return m_look; }

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSteps();

    std::shared_ptr<OberixBloc> m_bloc;
    class Marker *m_first;
    class Marker *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    QWidget *m_firstHit;
    QWidget *m_secondHit;
    Look m_look{};
};
