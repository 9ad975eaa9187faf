#pragma once

#include "app/core/ui/widgets/stepper_core.h"

#include <memory>

class OberixBloc;

namespace Oberix {
class OberixState;
}

// The two markers of the Oberix page, "Sincronização\nAlert Gateway" and
// "Finalização da\nSincronização", joined by a line. Both lead to their step
// while the integration is on; neither does anything while it is off.
class StepperComponent : public StepperCore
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
    const Look &look() const { return m_look; }

private:
    void apply(const Oberix::OberixState &state);

    std::shared_ptr<OberixBloc> m_bloc;
    Look m_look{};
};
