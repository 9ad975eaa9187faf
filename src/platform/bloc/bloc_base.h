#pragma once

#include <QObject>

#include <exception>
#include <memory>

// The untyped part of a state holder: its Qt signals and its open/closed
// flag. See Bloc for the typed interface.
class BlocBase : public QObject, public std::enable_shared_from_this<BlocBase>
{
    Q_OBJECT

public:
    ~BlocBase() override;

    bool isClosed() const { return m_closed; }

    // Stops taking events and emitting states; handlers still running finish
    // without effect. Idempotent. Subclasses that hold subscriptions cancel
    // them and then call the base.
    virtual void close();

signals:
    // A new state was emitted; read it with state(). Every emission is
    // signalled, even when it equals the previous state.
    void stateChanged();
    void closed();

protected:
    explicit BlocBase(QObject *parent = nullptr);

    // A handler failed with an exception (never propagated: handlers run
    // from signals and detached coroutines). Default: ignored.
    virtual void onError(std::exception_ptr error);

    void reportError(std::exception_ptr error);

private:
    bool m_closed = false;
};
