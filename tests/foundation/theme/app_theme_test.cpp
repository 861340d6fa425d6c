#include "foundation/theme/app_theme.h"
#include "foundation/theme/theme_mode.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {
QRgb rgba(const QColor &color)
{
    return color.rgba();
}
} // namespace

TEST(AppTheme, ColourRolesPerTheme)
{
    struct Case {
        const char *role;
        QColor ColorScheme::*member;
        QRgb light;
        QRgb dark;
    };
    const Case cases[] = {
        {"primary", &ColorScheme::primary, 0xFF00A79D, 0xFF5ED8C9},
        {"onPrimary", &ColorScheme::onPrimary, 0xFF171717, 0xFF171717},
        {"primaryContainer", &ColorScheme::primaryContainer, 0xFF5ED8C9, 0xFF007A72},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, 0xFF171717, 0xFFFFFFFF},
        {"secondaryContainer", &ColorScheme::secondaryContainer, 0xFF5ED8C9, 0xFF00665F},
        {"onTertiary", &ColorScheme::onTertiary, 0xFFFFFFFF, 0xFF171717},
        {"error", &ColorScheme::error, 0xFFEF4444, 0xFFF87171},
        {"surface", &ColorScheme::surface, 0xFFFFFFFF, 0xFF1E1E1E},
        {"onSurface", &ColorScheme::onSurface, 0xFF171717, 0xFFFAFAFA},
        {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, 0xFFF5F5F5, 0xFF262626},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, 0xFF525252, 0xFFA3A3A3},
        {"outlineVariant", &ColorScheme::outlineVariant, 0xFFE5E5E5, 0xFF404040},
        {"background", &ColorScheme::background, 0xFFFFFFFF, 0xFF121212},
        {"onBackground", &ColorScheme::onBackground, 0xFF000000, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rgba(AppTheme::light().colors().*c.member), c.light) << c.role;
        EXPECT_EQ(rgba(AppTheme::dark().colors().*c.member), c.dark) << c.role;
    }
    EXPECT_EQ(rgba(AppTheme::light().pageBackground()), 0xFFFAFAFAu);
    EXPECT_EQ(rgba(AppTheme::dark().pageBackground()), 0xFF121212u);
}

TEST(AppTheme, TypeScaleIsSharedAndDarkTextIsLight)
{
    struct Case {
        TextStyleRole role;
        int size;
        int weight;
        double spacing;
        double height;
    };
    const Case cases[] = {
        {TextStyleRole::displayLarge, 57, 400, -0.25, 1.12},
        {TextStyleRole::displayMedium, 45, 400, 0, 1.16},
        {TextStyleRole::displaySmall, 36, 400, 0, 1.22},
        {TextStyleRole::headlineLarge, 32, 600, 0, 1.25},
        {TextStyleRole::headlineMedium, 28, 600, 0, 1.29},
        {TextStyleRole::headlineSmall, 24, 600, 0, 1.33},
        {TextStyleRole::titleLarge, 22, 600, 0, 1.27},
        {TextStyleRole::titleMedium, 16, 600, 0.15, 1.5},
        {TextStyleRole::titleSmall, 14, 600, 0.1, 1.43},
        {TextStyleRole::bodyLarge, 16, 400, 0.5, 1.5},
        {TextStyleRole::bodyMedium, 14, 400, 0.25, 1.43},
        {TextStyleRole::bodySmall, 12, 400, 0.4, 1.33},
        {TextStyleRole::labelLarge, 14, 500, 0.1, 1.43},
        {TextStyleRole::labelMedium, 12, 500, 0.5, 1.33},
        {TextStyleRole::labelSmall, 11, 500, 0.5, 1.45},
    };
    static_assert(std::size(cases) == kTextStyleRoleCount);
    for (const Case &c : cases) {
        const int index = static_cast<int>(c.role);
        const TextStyle &light = AppTheme::light().textStyle(c.role);
        const TextStyle &dark = AppTheme::dark().textStyle(c.role);
        EXPECT_EQ(light.pixelSize, c.size) << index;
        EXPECT_EQ(light.weight, c.weight) << index;
        EXPECT_DOUBLE_EQ(light.letterSpacing, c.spacing) << index;
        EXPECT_DOUBLE_EQ(light.lineHeight, c.height) << index;
        EXPECT_FALSE(light.color.has_value()) << index;
        ASSERT_TRUE(dark.color.has_value()) << index;
        EXPECT_EQ(rgba(*dark.color), 0xFFFAFAFAu) << index;
        EXPECT_EQ(dark.pixelSize, light.pixelSize) << index;
        EXPECT_EQ(dark.weight, light.weight) << index;

        const QFont font = AppTheme::dark().font(c.role);
        EXPECT_EQ(font.pixelSize(), c.size) << index;
        EXPECT_EQ(font.weight(), static_cast<QFont::Weight>(c.weight)) << index;
        // QFont keeps spacing in 1/64 px steps.
        EXPECT_NEAR(font.letterSpacing(), c.spacing, 1.0 / 64) << index;
        EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing) << index;
        EXPECT_EQ(font.families().value(0), QStringLiteral("Inter")) << index;
    }
}

TEST(AppTheme, ComponentSettingsDifferOnlyWhereTheyShould)
{
    const AppTheme &light = AppTheme::light();
    const AppTheme &dark = AppTheme::dark();

    EXPECT_EQ(rgba(light.appBar().background), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(dark.appBar().foreground), 0xFFFAFAFAu);
    EXPECT_FALSE(light.appBar().centerTitle);
    EXPECT_EQ(light.card().radius, 12);
    EXPECT_EQ(dark.card().elevation, 1);

    EXPECT_EQ(light.elevatedButton().padding, (Padding{24, 16}));
    EXPECT_EQ(rgba(dark.filledButton().background.value()), 0xFF5ED8C9u);
    EXPECT_EQ(rgba(light.outlinedButton().border.value()), 0xFF00A79Du);
    EXPECT_EQ(rgba(light.outlinedButton().foreground), 0xFF007A72u);
    EXPECT_EQ(light.outlinedButton().borderWidth, 1);

    // Light text buttons carry padding and a text style; dark ones only a colour.
    EXPECT_EQ(light.textButton().padding, (Padding{16, 12}));
    EXPECT_EQ(light.textButton().textStyle, TextStyleRole::labelLarge);
    EXPECT_EQ(rgba(dark.textButton().foreground), 0xFF5ED8C9u);
    EXPECT_FALSE(dark.textButton().padding.has_value());
    EXPECT_FALSE(dark.textButton().textStyle.has_value());

    EXPECT_EQ(rgba(light.input().fill), 0xFFFAFAFAu);
    EXPECT_EQ(rgba(dark.input().focusedBorder), 0xFF5ED8C9u);
    EXPECT_EQ(dark.input().focusedBorderWidth, 2);
    EXPECT_EQ(rgba(dark.input().errorBorder), 0xFFF87171u);
    EXPECT_EQ(rgba(dark.input().hintColor), 0xFF737373u);
    EXPECT_EQ(light.input().contentPadding, 16);

    for (const AppTheme *theme : {&light, &dark}) {
        EXPECT_EQ(rgba(theme->snackBar().background), 0xFF262626u);
        EXPECT_EQ(rgba(theme->snackBar().actionColor), 0xFF5ED8C9u);
        EXPECT_EQ(theme->snackBar().radius, 8);
        EXPECT_TRUE(theme->snackBar().floating);
    }
    EXPECT_EQ(rgba(dark.divider().color), 0xFF404040u);
}

TEST(AppTheme, PaletteCarriesTheSchemeAndStyleSheetTheSettings)
{
    const QPalette palette = AppTheme::dark().palette();
    EXPECT_EQ(palette.color(QPalette::Window).rgba(), 0xFF121212u);
    EXPECT_EQ(palette.color(QPalette::Base).rgba(), 0xFF1E1E1Eu);
    EXPECT_EQ(palette.color(QPalette::Text).rgba(), 0xFFFAFAFAu);
    EXPECT_EQ(palette.color(QPalette::Highlight).rgba(), 0xFF5ED8C9u);
    EXPECT_EQ(palette.color(QPalette::PlaceholderText).rgba(), 0xFF737373u);
    EXPECT_LT(palette.color(QPalette::Disabled, QPalette::Text).alpha(), 255);

    // Braces must balance or Qt drops the whole sheet silently.
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        const QString sheet = theme->styleSheet();
        EXPECT_EQ(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));
        EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton[kind=\"outlined\"]")));
        EXPECT_TRUE(sheet.contains(theme->colors().primary.name()));
    }
}

TEST(ThemeMode, ResolvesAgainstTheSystemOnlyForSystem)
{
    struct Case {
        ThemeMode mode;
        bool systemDark;
        const AppTheme *expected;
    };
    const Case cases[] = {
        {ThemeMode::system, false, &AppTheme::light()},
        {ThemeMode::system, true, &AppTheme::dark()},
        {ThemeMode::light, true, &AppTheme::light()},
        {ThemeMode::dark, false, &AppTheme::dark()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(&resolveTheme(c.mode, c.systemDark), c.expected)
            << static_cast<int>(c.mode) << c.systemDark;
    EXPECT_TRUE(AppTheme::dark().isDark());
    EXPECT_FALSE(AppTheme::light().isDark());
}
