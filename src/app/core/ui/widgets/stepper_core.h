#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class QLabel;

// How a step's round marker is drawn.
enum class StepMarker {
    current, // filled with the primary colour, a white pencil
    done,    // the surface colour, a primary ring and tick
    open,    // the surface colour, a primary ring and the step's digit
    idle,    // the surface colour, a divider ring and digit
};

// Two steps of a settings card: a round marker over each label (the first at
// the left edge, the second at the right), joined by a 2-px line. The screen
// says how each step looks; a tap on a clickable step's marker or label calls
// `onTap` with its index (0 or 1).
class StepperCore : public KitWidget {
    Q_OBJECT
public:
    struct Step {
        QString label; // may break into lines with "\n"
        StepMarker marker = StepMarker::idle;
        bool labelHighlighted = false; // primary, else the divider colour
        bool clickable = false;        // a hand cursor, and taps reach onTap
    };
    struct Props {
        Step first;
        Step second;
        bool lineHighlighted = false;
        std::function<void(int)> onTap;
    };

    explicit StepperCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    // The areas over a marker and its label that take the taps.
    QWidget *firstStep() const;
    QWidget *secondStep() const;
    QLabel *firstLabel() const { return m_firstLabel; }
    QLabel *secondLabel() const { return m_secondLabel; }
    // 25 across below 1024 wide, else 30.
    int markerSize() const;

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Marker;
    class HitArea;

    void tap(int index);
    void layoutSteps();

    Props m_props;
    Marker *m_first;
    Marker *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    HitArea *m_firstHit;
    HitArea *m_secondHit;
};
