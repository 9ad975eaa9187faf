#include "platform/reachability/endpoint_probe.h"

#include <gtest/gtest.h>

namespace {

struct RequestCase {
    const char *name;
    const char *endpoint;
    const char *target;
    const char *host;
};

void PrintTo(const RequestCase &c, std::ostream *os) { *os << c.name; }

class EndpointProbeRequests : public ::testing::TestWithParam<RequestCase>
{
};

} // namespace

TEST_P(EndpointProbeRequests, NamesTheTargetAndHost)
{
    const RequestCase &c = GetParam();
    const QByteArray expected = QByteArray("HEAD ") + c.target + " HTTP/1.1\r\nHost: " + c.host +
                                "\r\nUser-Agent: Vantelo\r\nAccept: */*\r\n\r\n";
    EXPECT_EQ(EndpointProbe::request(QUrl(QString::fromUtf8(c.endpoint))), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, EndpointProbeRequests,
    ::testing::Values(RequestCase{"noPath", "https://example.com", "/", "example.com"},
                      RequestCase{"pathAndQuery", "http://example.com/a%20b?x=1&y", "/a%20b?x=1&y", "example.com"},
                      RequestCase{"defaultHttpPort", "http://example.com:80/", "/", "example.com"},
                      RequestCase{"defaultHttpsPort", "https://example.com:443/", "/", "example.com"},
                      RequestCase{"httpPortOnHttps", "https://example.com:80/", "/", "example.com:80"},
                      RequestCase{"otherPort", "http://127.0.0.1:8080/", "/", "127.0.0.1:8080"},
                      RequestCase{"ipv6", "http://[::1]:8080/", "/", "[::1]:8080"},
                      RequestCase{"ipv6DefaultPort", "https://[2001:db8::1]/", "/", "[2001:db8::1]"},
                      RequestCase{"internationalName", "http://ação.com.br/", "/", "xn--ao-siap.com.br"},
                      RequestCase{"fragmentLeftOut", "http://example.com/p#frag", "/p", "example.com"}),
    [](const auto &info) { return std::string(info.param.name); });
