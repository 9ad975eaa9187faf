#pragma once

#include <QObject>

#include <utility>

// Sends the first listener of a state signal the current state from the event
// loop: the state at delivery rather than at subscription, and nothing when a
// change was sent meanwhile (it has told the listener already). A stale state
// would undo the link coming up or going down in between.
class FirstStateDelivery
{
public:
    // `emitCurrent` emits the owner's current state; `owner` ends the
    // delivery if it goes first.
    template<typename Emit>
    void schedule(QObject *owner, Emit emitCurrent)
    {
        m_pending = true;
        QMetaObject::invokeMethod(
            owner,
            [this, emitCurrent = std::move(emitCurrent)] {
                if (std::exchange(m_pending, false))
                    emitCurrent();
            },
            Qt::QueuedConnection);
    }

    // A change was sent: the listener knows the current state.
    void changed() { m_pending = false; }

private:
    bool m_pending = false;
};
