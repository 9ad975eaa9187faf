/*
 * Sorts a stored exception into the kinds the connection dialog handles, and reads its title and
 * message. Both work by rethrowing it and catching by type, and no exception leaves these
 * functions on account of its type.
 */
#include "app/core/ui/oberix_popup/oberix_error_kind.h"

#include "app/core/data/errors/oberix_exception.h"

OberixErrorKind oberixErrorKindOf(const std::exception_ptr &error)
{
    if (!error)
        return OberixErrorKind::other;
    try {
        // Rethrowing is how the type behind the pointer is recovered. The handlers are tried from
        // top to bottom, so a class derived from another one listed here must come before it.
        std::rethrow_exception(error);
    } catch (const OberixConnectionTestError &) {
        return OberixErrorKind::connectionTest;
    } catch (const SourceError &) {
        return OberixErrorKind::source;
    } catch (const TriggerError &) {
        return OberixErrorKind::trigger;
    } catch (const ConnectionLostError &) {
        return OberixErrorKind::connectionLost;
    } catch (const OberixRetryError &) {
        return OberixErrorKind::retry;
    } catch (...) {
    }
    return OberixErrorKind::other;
}

namespace {

template <typename Pick>
QString pick(const std::exception_ptr &error, Pick part, const QString &fallback)
{
    // Rethrowing a null pointer is undefined, so it has to be turned away first.
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const OberixException &e) {
        return part(e);
    } catch (...) {
    }
    return fallback;
}

} // namespace

QString oberixErrorTitleOf(const std::exception_ptr &error)
{
    return pick(error, [](const OberixException &e) { return e.title(); }, UnexpectedError().title());
}

QString oberixErrorMessageOf(const std::exception_ptr &error)
{
    return pick(error, [](const OberixException &e) { return e.message(); }, UnexpectedError().message());
}
