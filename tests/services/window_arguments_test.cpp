#include "foundation/errors/exceptions.h"
#include "foundation/platform/window_definition.h"
#include "services/multi_window/window_arguments.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(WindowArguments, ParsesObjectsAndRejectsTheRest)
{
    EXPECT_FALSE(WindowArguments::tryParse(QString()).has_value());
    EXPECT_FALSE(WindowArguments::tryParse(QStringLiteral("not json")).has_value());
    EXPECT_FALSE(WindowArguments::tryParse(QStringLiteral("[1]")).has_value());

    const auto display = WindowArguments::tryParse(
        QStringLiteral(R"({"windowType":"customerDisplay","displayIndex":2,"fullScreen":false})"));
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->windowType, WindowType::customerDisplay);
    EXPECT_EQ(display->displayIndex, 2);
    EXPECT_FALSE(display->fullScreen);

    for (const char *text : {R"({"windowType":"main"})", R"({"windowType":"kiosk"})", "{}"}) {
        const auto args = WindowArguments::tryParse(QString::fromUtf8(text));
        ASSERT_TRUE(args.has_value()) << text;
        EXPECT_EQ(args->windowType, WindowType::main) << text;
        EXPECT_EQ(args->displayIndex, 1);
        EXPECT_TRUE(args->fullScreen);
    }
    EXPECT_EQ(WindowArguments::tryParse(display->toJsonText()), display);
}

TEST(WindowDefinition, ReadsTheFacilityFlagsOnly)
{
    const WindowDefinition def{7, QStringLiteral(R"({"windowType":"customerDisplay"})")};
    QStringList args = WindowDefinitionSource::processArgumentsFor(def);
    args.prepend(QStringLiteral("--user-flag"));
    const auto read = WindowDefinitionSource::fromProcessArguments(args);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->windowId, 7);
    EXPECT_EQ(read->arguments, def.arguments);
    EXPECT_EQ(WindowDefinitionSource::withoutWindowFlags(args),
              QStringList{QStringLiteral("--user-flag")});
    EXPECT_FALSE(
        WindowDefinitionSource::fromProcessArguments({QStringLiteral("--kelvra-window-id=x")}));
    const auto mainWindow = WindowDefinitionSource::fromProcessArguments({});
    ASSERT_TRUE(mainWindow.has_value());
    EXPECT_EQ(mainWindow->windowId, 0);
    EXPECT_TRUE(mainWindow->arguments.isEmpty());
}

TEST(WindowArguments, AKeyOfTheWrongKindIsAFailure)
{
    for (const char *text : {R"({"displayIndex":"1"})", R"({"fullScreen":1})",
                             R"({"windowType":2})", R"({"displayIndex":1.5})"}) {
        EXPECT_FALSE(WindowArguments::tryParse(QString::fromUtf8(text)).has_value()) << text;
        EXPECT_THROW(WindowArguments::fromJson(Json::parse(text)), FormatException) << text;
    }
    EXPECT_EQ(WindowArguments::fromJson(Json::parse(R"({"displayIndex":0})")).displayIndex, 0);
}
