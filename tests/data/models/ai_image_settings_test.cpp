// The image generation settings and choices as the backend answers them: which values count as
// on, the defaults, which kinds fail the whole record, and how choices are named.

#include "data/models/ai_image_settings.h"

#include "data/models/record_format_exception.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(AiImageSettingsTest, ReadsOnlyLiteralTrueAsOnAndFillsTheDefaults)
{
    const struct {
        const char *label;
        Json body;
        bool enabled;
        bool canGenerate;
        QString background;
        QString aspectRatio;
    } cases[] = {
        {"wrapped under data",
         Json::parse(R"({"data":{"enabled":true,"can_generate":true,"background":"marble",
                      "aspect_ratio":"4:5","style":"studio"}})"),
         true, true, "marble", "4:5"},
        {"bare record", Json::parse(R"({"enabled":true,"can_generate":false})"), true, false,
         "white", "1:1"},
        {"data is a list: the bare body with defaults",
         Json::parse(R"({"data":[{"enabled":true}]})"), false, false, "white", "1:1"},
        {"texts and numbers are not true",
         Json::parse(
             R"({"enabled":"true","can_generate":1,"background":null,"aspect_ratio":null})"),
         false, false, "white", "1:1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const AiImageSettings settings = AiImageSettings::fromJson(aiImageAnswerRecord(c.body));
        EXPECT_TRUE(settings.available);
        EXPECT_EQ(settings.enabled, c.enabled);
        EXPECT_EQ(settings.canGenerate, c.canGenerate);
        EXPECT_EQ(settings.background, c.background);
        EXPECT_EQ(settings.aspectRatio, c.aspectRatio);
    }
}

TEST(AiImageSettingsTest, AValueOfAnotherKindFailsTheWholeRecord)
{
    for (const char *body : {R"({"enabled":true,"background":7})", R"({"aspect_ratio":[1]})",
                             R"({"style":{"a":1}})"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(AiImageSettings::fromJson(Json::parse(body)), RecordFormatException);
    }
}

TEST(AiImageSettingsTest, TheUnavailableRecordOffersNothing)
{
    const AiImageSettings settings = AiImageSettings::unavailable();
    EXPECT_FALSE(settings.available);
    EXPECT_FALSE(settings.enabled);
    EXPECT_FALSE(settings.canGenerate);
    EXPECT_EQ(settings.background, "white");
    EXPECT_EQ(settings.aspectRatio, "1:1");
}

TEST(AiImageOptionsTest, KeepsObjectsOfListsAndNamesThemByNameElseId)
{
    const AiImageOptions options = AiImageOptions::fromJson(aiImageAnswerRecord(Json::parse(R"({
        "data": {
            "styles": [{"id": "studio", "name": "Studio"}, "loose text", 3],
            "enhancement_styles": {"id": "clean"},
            "backgrounds": [{"id": 7}, {"name": "Marble"}, {}, {"id": "wood", "name": null}],
            "aspect_ratios": [{"id": "1:1", "name": "Square"}]
        }
    })")));
    EXPECT_EQ(options.styles, (QList<AiImageOption>{{"studio", "Studio"}}));
    EXPECT_TRUE(options.enhancementStyles.isEmpty()) << "an object is no list";
    EXPECT_EQ(options.backgrounds,
              (QList<AiImageOption>{{"7", "7"}, {"", "Marble"}, {"", ""}, {"wood", "wood"}}));
    EXPECT_EQ(options.aspectRatios, (QList<AiImageOption>{{"1:1", "Square"}}));
    EXPECT_EQ(AiImageOptions::fromJson(Json::object()), AiImageOptions{});
}
