/*
 * Demangles a type's name through the C++ ABI library, falling back to the raw name when that
 * fails.
 */
#include "platform/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string demangledTypeName(const std::type_info &info)
{
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(info.name());
}
