#include "foundation/platform/external_url_opener.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(ServerWebAddress, OpensHttpsAndLoopbackHttpOnlyInDevelopment)
{
    struct Case {
        const char *address;
        bool production;
        bool development;
    };
    const Case cases[] = {
        {"https://shop.test:8443/a?b=1", true, true},
        {"HTTPS://shop.test/", true, true},
        {"http://shop.test/", false, false},
        {"http://127.0.0.1:8080/theme-preview", false, true},
        {"http://localhost:8080/", false, true},
        {"http://[::1]:8080/", false, true},
        {"http://127.0.0.1.evil.test/", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://shop.test/", false, false},
        {"https:///no-host", false, false},
        {"shop.test", false, false},
    };
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(isServerWebAddress(url, Environment::production), c.production) << c.address;
        EXPECT_EQ(isServerWebAddress(url, Environment::staging), c.production) << c.address;
        EXPECT_EQ(isServerWebAddress(url, Environment::development), c.development) << c.address;
    }
}
