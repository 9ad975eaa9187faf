/*
 * Implements the once-only closing and the contained error reporting of a state holder.
 */
#include "platform/bloc/bloc_base.h"

BlocBase::BlocBase(QObject *parent) : QObject(parent) {}

BlocBase::~BlocBase() = default;

void BlocBase::close()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls close() again returns at the guard.
    m_closed = true;
    emit closed();
}

void BlocBase::onError(std::exception_ptr error)
{
    (void)error;
}

void BlocBase::reportError(std::exception_ptr error)
{
    try {
        onError(error);
    } catch (...) {
    }
}
