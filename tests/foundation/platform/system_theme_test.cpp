#include "foundation/platform/system_theme.h"

#include <QtCore/QVariant>
#include <QtDBus/QDBusVariant>
#include <gtest/gtest.h>

#ifndef _WIN32
using namespace kelvra;

TEST(SystemTheme, PortalReplyUnwrapsNestedVariants)
{
    auto wrapped = [](const QVariant &inner) { return QVariant::fromValue(QDBusVariant(inner)); };
    EXPECT_TRUE(portalColorSchemeIsDark(wrapped(wrapped(QVariant::fromValue(1u)))));
    EXPECT_TRUE(portalColorSchemeIsDark(wrapped(QVariant::fromValue(1u))));
    EXPECT_FALSE(portalColorSchemeIsDark(wrapped(wrapped(QVariant::fromValue(2u)))));
    EXPECT_FALSE(portalColorSchemeIsDark(wrapped(wrapped(QVariant::fromValue(0u)))));
    EXPECT_FALSE(portalColorSchemeIsDark(QVariant()));
}
#endif
