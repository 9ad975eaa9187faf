#include "ups_serial/serial_worker.h"

SerialWorker::SerialWorker()
{
    m_thread.setObjectName(QStringLiteral("serial link"));
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

SerialWorker::~SerialWorker()
{
    m_thread.waitForDone();
}
