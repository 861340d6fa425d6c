// The field rules of the settings and storefront forms: a required name, a #RRGGBB colour, a
// size above 0 (or not below 0) with its CSS unit, and the storefront's link rule, each a
// message for what it refuses and nothing for what it takes.

#include "foundation/utils/format/field_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(FieldRules, EachRuleTakesItsFormsAndNamesWhatItRefuses)
{
    struct Case {
        const char *name;
        std::optional<QString> (*check)(const QString &);
        const char *text;
        const char *message; // null: taken
    };
    const auto required = [](const QString &text) {
        return requiredTextError(text, u"Store name"_s);
    };
    const auto size = [](const QString &text) { return cssSizeError(text, false); };
    const auto radius = [](const QString &text) { return cssSizeError(text, true); };
    const char *const link = "Enter a store path such as /products or a web address such as "
                             "https://example.com.";
    const Case cases[] = {
        {"a name", required, "Kelvra Demo Mart", nullptr},
        {"a blank name", required, "   ", "Store name is required."},
        {"a colour", hexColourError, " #1F2937 ", nullptr},
        {"no colour", hexColourError, "", nullptr},
        {"a letter past F", hexColourError, "#12345G",
         "Enter a colour as # and six hex digits, e.g. #1f2937."},
        {"three digits", hexColourError, "#abc",
         "Enter a colour as # and six hex digits, e.g. #1f2937."},
        {"no hash", hexColourError, "1f2937",
         "Enter a colour as # and six hex digits, e.g. #1f2937."},
        {"a pixel size", size, "16px", nullptr},
        {"a bare size", size, "16", nullptr},
        {"a rem size", size, "1.125rem", nullptr},
        {"no size", size, "", nullptr},
        {"a negative size", size, "-4", "Enter a size above 0, e.g. 16px."},
        {"a zero size", size, "0px", "Enter a size above 0, e.g. 16px."},
        {"an unknown unit", size, "16 apples", "Enter a size above 0, e.g. 16px."},
        {"square corners", radius, "0", nullptr},
        {"a negative radius", radius, "-2px", "Enter a size of 0 or more, e.g. 0.5rem."},
        {"a store path", storefrontLinkError, "/collections/new", nullptr},
        {"a web address", storefrontLinkError, "https://instagram.com/kelvra", nullptr},
        {"a fragment", storefrontLinkError, "#top", nullptr},
        {"no link", storefrontLinkError, " ", nullptr},
        {"script", storefrontLinkError, "javascript:alert(1)", link},
        {"script in capitals", storefrontLinkError, "JavaScript:alert(1)", link},
        {"data", storefrontLinkError, "data:text/html,<b>x</b>", link},
        {"another host's path", storefrontLinkError, "//evil.test/x", link},
        {"a bare host", storefrontLinkError, "instagram.com/kelvra", link},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)),
                  c.message ? std::optional(QString::fromUtf8(c.message)) : std::nullopt);
    }
}
