#pragma once

#include "app/core/models/autonomy_test_model.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

// Stores the result of a successful battery test and publishes it for the
// autonomy-test list.
class AutonomyTestsHandlerService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Completes after the insert and the publication. Throws the insert's
    // error, publishing nothing.
    virtual QCoro::Task<void> save(QString testPerformed, QString duration) = 0;

signals:
    // A test result was stored; carries the row with its id and time.
    void stored(AutonomyTestModel test);
};
