#pragma once

#include <QString>

#include <exception>

// The Oberix error classes the connection dialog tells apart.
enum class OberixErrorKind { connectionTest, source, trigger, connectionLost, retry, other };

// The kind of the OberixException in `error` (other for anything else).
OberixErrorKind oberixErrorKindOf(const std::exception_ptr &error);

// The title and message of the OberixException in `error`; a generic pair
// for anything else (never an English text).
QString oberixErrorTitleOf(const std::exception_ptr &error);
QString oberixErrorMessageOf(const std::exception_ptr &error);
