#pragma once

#include "app/core/data/services/notifiers/i_notifier.h"

#include <QObject>

#include <exception>

// The in-app channel: every event it is given and every failure reported to
// it go out on its two signals, delivered from the event loop in call order.
// A listener that connects later gets only later items.
class AppNotifier : public QObject, public INotifier
{
    Q_OBJECT

public:
    explicit AppNotifier(QObject *parent = nullptr) : QObject(parent) {}

    NotificationType type() const override { return NotificationType::app; }
    QCoro::Task<void> send(Event event) override;
    // Rethrow the pointer to tell the failures apart (EmailException,
    // OberixException, ...).
    void addError(std::exception_ptr error);

signals:
    void eventSent(const Event &event);
    void errorAdded(std::exception_ptr error);
};

Q_DECLARE_METATYPE(std::exception_ptr)
