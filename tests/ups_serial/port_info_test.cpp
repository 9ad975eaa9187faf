#include "ups_serial/port_info.h"

#include <gtest/gtest.h>

TEST(PortInfo, ReadsUsbIdsFromTheHardwareId)
{
    struct Case
    {
        const char *hardwareId;
        int vendor;
        int product;
    };
    const Case cases[] = {
        {"USB VID:PID=0403:6001 SER=A50285BI LOCATION=1-1", 0x0403, 0x6001},
        {"VID:PID=0403:6001:7", 0x0403, 0x6001}, // the product id ends at the next colon
        {"USB VID:PID=0483:5740", 0x0483, 0x5740},
        {"usb vid:pid=0403:6001", -1, -1},       // the marker is case-sensitive
        {"VID:PID=abcd:EF01", 0xABCD, 0xEF01},
        {"n/a", -1, -1},
        {"", -1, -1},
        {"VID:PID=0403", -1, -1},
        {"VID:PID=100000403:6001", -1, 0x6001}, // too wide for an id: never wraps onto 0x0403
    };
    for (const Case &c : cases) {
        const PortInfo info(QStringLiteral("/dev/x"), QString::fromLatin1(c.hardwareId));
        EXPECT_EQ(info.vendorId, c.vendor) << c.hardwareId;
        EXPECT_EQ(info.productId, c.product) << c.hardwareId;
    }
}
