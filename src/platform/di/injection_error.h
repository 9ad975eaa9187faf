#pragma once

#include <stdexcept>
#include <string>

// A wiring fault of the dependency-injection container: a type requested
// without a registration, a second registration of a type or name in one
// injector, a dependency cycle, or a request to a disposed injector. These
// are programming errors; the message names the type involved.
class InjectionError : public std::runtime_error
{
public:
    enum class Kind { NotRegistered, Duplicate, Cycle, Disposed };

    InjectionError(Kind kind, const std::string &message)
        : std::runtime_error(message), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
