#pragma once

#include <stdexcept>
#include <string>

// A settings store could not read or write a key. The message names the key
// and the cause, never the value.
class StorageException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
