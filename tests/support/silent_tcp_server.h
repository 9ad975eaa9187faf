#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback server that takes connections and never says a word: the
// kernel completes each handshake into the backlog and nothing ever reads
// or writes. A client waits for a greeting until its own time-out.
class SilentTcpServer
{
public:
    SilentTcpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_socket, 64) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentTcpServer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentTcpServer(const SilentTcpServer &) = delete;
    SilentTcpServer &operator=(const SilentTcpServer &) = delete;

    bool isReady() const { return m_port != 0; }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};
