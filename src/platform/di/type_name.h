#pragma once

#include <string>
#include <typeinfo>

// Readable C++ name of a type, for the container's error messages.
std::string demangledTypeName(const std::type_info &info);

template <typename T>
std::string typeNameOf()
{
    return demangledTypeName(typeid(T));
}
