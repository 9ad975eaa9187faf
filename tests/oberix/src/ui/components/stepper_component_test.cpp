#include "oberix/src/ui/components/stepper_component.h"

#include "oberix/src/interactor/states/oberix_state.h"

#include <gtest/gtest.h>

using namespace Oberix;

TEST(StepperComponentTest, TheMarkersFollowTheSwitchAndTheStep)
{
    using Look = StepperComponent::Look;
    const struct {
        bool on;
        int step;
        Look look;
    } cases[] = {
        // first icon, first lit, second icon, second lit, second label lit, clickable
        {true, 0, Look{true, true, false, false, false, true}},
        {true, 1, Look{false, true, true, true, true, true}},
        {false, 0, Look{false, false, false, false, false, false}},
        // Off on the second step (the route's step before the switch is
        // read): the marker and line light, its label does not.
        {false, 1, Look{false, false, true, true, false, false}},
    };
    for (const auto &c : cases) {
        OberixModel model;
        model.isEnabled = c.on;
        EXPECT_EQ(StepperComponent::lookOf(SuccessOberixState(model, c.step)), c.look)
            << "on " << c.on << " step " << c.step;
    }
}
