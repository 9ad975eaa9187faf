#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

// A failure of the JSON request client itself (no answer, or an answer that
// is not JSON). Messages never carry the address, which may hold a token.
class HttpClientException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// No answer within the client's time-out.
class HttpTimeoutError : public HttpClientException
{
public:
    explicit HttpTimeoutError(std::chrono::milliseconds duration)
        : HttpClientException("Request timed out after " + std::to_string(duration.count()) + " ms")
        , m_duration(duration)
    {
    }

    std::chrono::milliseconds duration() const { return m_duration; }

private:
    std::chrono::milliseconds m_duration;
};

// The connection could not be made or broke.
class HttpConnectionError : public HttpClientException
{
public:
    using HttpClientException::HttpClientException;
};

// The server answered, but not with a JSON object (an HTML error page from a
// proxy or the server itself): an answer all the same, with its status.
class HttpUnreadableReplyError : public HttpClientException
{
public:
    explicit HttpUnreadableReplyError(int status)
        : HttpClientException("Reply is not a JSON object (HTTP status " + std::to_string(status) + ")"), m_status(status)
    {
    }

    int status() const { return m_status; }

private:
    int m_status;
};
