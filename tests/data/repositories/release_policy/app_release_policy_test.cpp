#include "data/repositories/release_policy/app_release_policy.h"

#include "foundation/config/env_config.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;

namespace {

const std::string kDigest(64, 'a');

Json validDocument()
{
    return Json{{"schema_version", 1},
                {"latest", "2.2.0"},
                {"minimum", "2.0.0"},
                {"severity", "recommended"},
                {"url", "https://downloads.example.com/releases/kelvra_pos_2.2.0.exe"},
                {"sha256", kDigest},
                {"release_notes", "<b>Faster</b> sync"},
                {"release_date", "2026-12-01"},
                {"ignored", true}};
}

QString textOf(const Json &document)
{
    return QString::fromUtf8(json::dump(document));
}

} // namespace

TEST(AppReleasePolicy, ParsesAValidDocument)
{
    const AppReleasePolicy policy = AppReleasePolicy::parse(textOf(validDocument()));
    const AppVersionInfo &info = policy.versionInfo();
    EXPECT_EQ(info.latestVersion, QStringLiteral("2.2.0"));
    EXPECT_EQ(info.minimumVersion, QStringLiteral("2.0.0"));
    EXPECT_EQ(info.updateSeverity(), UpdateSeverity::recommended);
    EXPECT_EQ(info.releaseNotes, QStringLiteral("<b>Faster</b> sync"));
    EXPECT_EQ(info.releaseDate, QStringLiteral("2026-12-01"));
    EXPECT_FALSE(info.serverVersion);
    EXPECT_EQ(info.updateUrlFor(QStringLiteral("windows")),
              QStringLiteral("https://downloads.example.com/releases/kelvra_pos_2.2.0.exe"));
    EXPECT_EQ(policy.sha256(), QString::fromStdString(kDigest));
}

TEST(AppReleasePolicy, EachRuleHasItsReason)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        const char *error; // nullptr: accepted
    };
    const char *schema = "Unsupported release policy schema";
    const char *invalid = "Invalid release policy";
    const char *format = "Unsupported desktop installer format";
    const char *digest = "Desktop releases require SHA-256";
    const Case cases[] = {
        {"schema 2", [](Json &d) { d["schema_version"] = 2; }, schema},
        {"schema text", [](Json &d) { d["schema_version"] = "1"; }, schema},
        {"schema missing", [](Json &d) { d.erase("schema_version"); }, schema},
        {"schema 1.0", [](Json &d) { d["schema_version"] = 1.0; }, nullptr},
        {"latest 2.1", [](Json &d) { d["latest"] = "2.1"; }, invalid},
        {"latest v2.1.0", [](Json &d) { d["latest"] = "v2.1.0"; }, invalid},
        {"latest with build", [](Json &d) { d["latest"] = "2.1.0+5"; }, invalid},
        {"latest with newline", [](Json &d) { d["latest"] = "2.2.0\n"; }, invalid},
        {"latest a number", [](Json &d) { d["latest"] = 2; }, invalid},
        {"minimum above latest",
         [](Json &d) {
             d["latest"] = "2.1.0";
             d["minimum"] = "2.2.0";
         },
         invalid},
        {"minimum equal to latest", [](Json &d) { d["minimum"] = "2.2.0"; }, nullptr},
        {"severity Critical", [](Json &d) { d["severity"] = "Critical"; }, invalid},
        {"severity missing", [](Json &d) { d.erase("severity"); }, invalid},
        {"plain http", [](Json &d) { d["url"] = "http://downloads.example.com/a.exe"; }, invalid},
        {"user information",
         [](Json &d) { d["url"] = "https://user:pw@downloads.example.com/a.exe"; }, invalid},
        {"no host", [](Json &d) { d["url"] = "https:///a.exe"; }, invalid},
        {"not a url", [](Json &d) { d["url"] = "https://exa mple.com/a.exe"; }, invalid},
        {"msi", [](Json &d) { d["url"] = "https://downloads.example.com/a.msi"; }, format},
        {"upper-case EXE", [](Json &d) { d["url"] = "https://downloads.example.com/A.EXE"; },
         nullptr},
        {"query after exe",
         [](Json &d) { d["url"] = "https://downloads.example.com/a.exe?token=1"; }, nullptr},
        {"63 digits", [](Json &d) { d["sha256"] = std::string(63, 'a'); }, digest},
        {"no digest", [](Json &d) { d.erase("sha256"); }, digest},
        {"digest not hex", [](Json &d) { d["sha256"] = std::string(64, 'g'); }, digest},
        {"upper-case digest", [](Json &d) { d["sha256"] = std::string(64, 'F'); }, nullptr},
    };
    for (const Case &c : cases) {
        Json document = validDocument();
        c.change(document);
        if (!c.error) {
            EXPECT_NO_THROW(AppReleasePolicy::parse(textOf(document))) << c.name;
            continue;
        }
        try {
            AppReleasePolicy::parse(textOf(document));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error)) << c.name;
        }
    }
    EXPECT_EQ(AppReleasePolicy::parse(textOf([] {
                  Json d = validDocument();
                  d["sha256"] = std::string(64, 'F');
                  return d;
              }()))
                  .sha256(),
              QString(64, QLatin1Char('F')));
    EXPECT_THROW(AppReleasePolicy::parse(QStringLiteral("not json")), FormatException);
    EXPECT_THROW(AppReleasePolicy::parse(QStringLiteral("[1]")), FormatException);
}
