// The account menu's state-dependent texts and the addresses it is willing to open.

#include "ui_common/shell/account_links.h"
#include "ui_common/shell/account_menu_text.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(AccountMenuTextTest, RelativeTimeOfTheLastCheck)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    struct Case {
        qint64 secondsAgo;
        const char *text;
    };
    const Case cases[] = {
        {-120, "Just now"},        {0, "Just now"},
        {30, "Just now"},          {59, "Just now"},
        {60, "1 min ago"},         {59 * 60 + 59, "59 min ago"},
        {60 * 60, "1 hour ago"},   {90 * 60, "1 hour ago"},
        {2 * 3600, "2 hours ago"}, {23 * 3600 + 3599, "23 hours ago"},
        {24 * 3600, "1 day ago"},  {25 * 3600, "1 day ago"},
        {49 * 3600, "2 days ago"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        EXPECT_EQ(formatRelative(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text));
    }
}

TEST(AccountMenuTextTest, LogoutQuestionCountsTheUnsyncedSales)
{
    EXPECT_EQ(logoutConfirmationText(0), QStringLiteral("Are you sure you want to logout?"));
    EXPECT_EQ(logoutConfirmationText(1),
              QStringLiteral("1 offline sale has not synchronized yet. It stays saved on this "
                             "device and will synchronize when the same staff member signs in "
                             "online again.\n\nLogout anyway?"));
    EXPECT_EQ(logoutConfirmationText(2),
              QStringLiteral("2 offline sales have not synchronized yet. They stay saved on this "
                             "device and will synchronize when the same staff member signs in "
                             "online again.\n\nLogout anyway?"));
    EXPECT_TRUE(
        logoutConfirmationText(std::nullopt)
            .startsWith(QStringLiteral("The offline sales on this device could not be counted.")));
}

TEST(AccountMenuTextTest, InstalledVersionAndUpdateNotices)
{
    EXPECT_EQ(installedVersionText(QStringLiteral("2.1.2"), QStringLiteral("9.9.9+1")),
              QStringLiteral("2.1.2"));
    EXPECT_EQ(installedVersionText(std::nullopt, QStringLiteral("2.1.2+15")),
              QStringLiteral("2.1.2"));
    EXPECT_EQ(installedVersionText(std::nullopt, QStringLiteral("2.1.2")), QStringLiteral("2.1.2"));
    EXPECT_EQ(installedVersionText(std::nullopt, std::nullopt), QStringLiteral("Unknown"));

    EXPECT_EQ(updateNoticeText(UpdateSeverity::critical),
              QStringLiteral("A critical update is required. Please update to continue using "
                             "the app."));
    EXPECT_EQ(updateNoticeText(UpdateSeverity::recommended),
              QStringLiteral("A recommended update is available with new features and "
                             "improvements."));
    EXPECT_EQ(updateNoticeText(UpdateSeverity::optional),
              QStringLiteral("A new version is available with minor improvements."));
    EXPECT_EQ(themeModeLabel(ThemeMode::system), QStringLiteral("System"));
    EXPECT_EQ(themeModeLabel(ThemeMode::light), QStringLiteral("Light"));
}

TEST(AccountLinksTest, StorefrontAddressMustBeAWebAddressWithAHost)
{
    struct Case {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://shop.reef.example/", true},
        {"http://shop.reef.example:8080/a?b=c", true},
        {"  https://shop.reef.example  ", true},
        {"shop.reef.example", false},
        {"shop.reef.example:8080", false},
        {"//shop.reef.example", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"file://server/share", false},
        {"mailto:owner@reef.example", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(storefrontAddress(QString::fromUtf8(c.text)).has_value(), c.accepted);
    }
}

TEST(AccountLinksTest, AdminPanelHostIsExactlyTheSlugUnderTheStorefrontDomain)
{
    const QString domain = QStringLiteral("kelvrapos.store");
    EXPECT_EQ(adminPanelAddress(QStringLiteral("reef-mart"), domain),
              QUrl(QStringLiteral("https://reef-mart.kelvrapos.store/store")));
    EXPECT_EQ(adminPanelAddress(QStringLiteral("Reef1"), domain)->host(),
              QStringLiteral("reef1.kelvrapos.store"));
    const char *refused[] = {
        "evil.example/", "evil.example#", "a.b",      "me@evil", "reef mart",
        "-reef",         "reef-",         "reef:443", "r/../x",  "xn--80ak6aa92e.evil?",
        "%65vil"};
    for (const char *slug : refused) {
        SCOPED_TRACE(slug);
        EXPECT_FALSE(adminPanelAddress(QString::fromUtf8(slug), domain));
    }
    EXPECT_FALSE(adminPanelAddress(QString(64, u'a'), domain)) << "longer than one host label";
    EXPECT_TRUE(adminPanelAddress(QString(63, u'a'), domain));
}
