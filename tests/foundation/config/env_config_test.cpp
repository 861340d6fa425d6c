#include "foundation/config/env_config.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(EnvConfig, ShippedBuildIsProductionWithRealtimeOff)
{
    const EnvConfig &c = EnvConfig::current();
    EXPECT_EQ(c.name(), QStringLiteral("production"));
    EXPECT_EQ(c.environmentDebugText(), QStringLiteral("Environment.production"));
    EXPECT_FALSE(c.isReverbConfigured());
    EXPECT_EQ(c.reverbPort, 443);
    EXPECT_EQ(c.normalizeReverbScheme(), QStringLiteral("wss"));
    EXPECT_FALSE(c.apiBaseUrl.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(c.apiBaseUrl.startsWith(QStringLiteral("https://")));
    EXPECT_EQ(c.releaseMirrorOrigin, QStringLiteral("https://firebasestorage.googleapis.com"));
}

TEST(EnvConfig, RealtimeNeedsKeyAndHostAfterTrimming)
{
    EnvConfig c;
    c.reverbAppKey = QStringLiteral("key");
    c.reverbHost = QStringLiteral("   ");
    EXPECT_FALSE(c.isReverbConfigured());
    c.reverbHost = QStringLiteral("rt.example.com");
    EXPECT_TRUE(c.isReverbConfigured());
    c.reverbAppKey = QStringLiteral("\t");
    EXPECT_FALSE(c.isReverbConfigured());
}

TEST(EnvConfig, NormalizesReverbScheme)
{
    struct Case {
        const char *configured;
        const char *expected;
    };
    const Case cases[] = {
        {" HTTPS:// ", "wss"}, {"Http:", "ws"}, {"ws", "ws"}, {"WSS", "wss"}, {"https", "wss"},
    };
    for (const auto &tc : cases) {
        EnvConfig c;
        c.reverbScheme = QString::fromLatin1(tc.configured);
        EXPECT_EQ(c.normalizeReverbScheme(), QString::fromLatin1(tc.expected)) << tc.configured;
    }
}

TEST(EnvConfig, RejectsOtherSchemesQuotingTheConfiguredText)
{
    EnvConfig c;
    c.reverbScheme = QStringLiteral(" ftp:// ");
    try {
        c.normalizeReverbScheme();
        FAIL() << "expected a format failure";
    } catch (const FormatException &e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Invalid REVERB_SCHEME \" ftp:// \". Use ws, wss, http, or https."));
    }
}

TEST(EnvConfig, SupportLinkIsHttpsClickToChat)
{
    EnvConfig c;
    c.supportWhatsAppNumber = QStringLiteral("9607771234");
    EXPECT_EQ(c.supportWhatsAppUri().toString(), QStringLiteral("https://wa.me/9607771234"));
}
