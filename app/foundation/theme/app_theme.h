#pragma once
// The application's two visual themes as data: colours, type scale and component settings.
// Screens take colours and text styles from here instead of fixing their own; the widget
// side turns a theme into a palette and a style sheet (see theme_applier.h).

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPalette>

#include <array>
#include <optional>

namespace kelvra {

enum class TextStyleRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr int kTextStyleRoleCount = 15;

struct TextStyle {
    int pixelSize = 14;
    int weight = 400;            // CSS scale, 100..900 (QFont::Weight uses the same numbers)
    double letterSpacing = 0.0;  // logical pixels
    double lineHeight = 1.0;     // multiple of the font size
    std::optional<QColor> color; // unset: the surrounding text colour

    bool operator==(const TextStyle &) const = default;
};

struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant; // muted text
    QColor outline;
    QColor outlineVariant;
    QColor background;
    QColor onBackground;
};

struct Padding {
    int horizontal = 0;
    int vertical = 0;

    bool operator==(const Padding &) const = default;
};

struct AppBarStyle {
    QColor background;
    QColor foreground;
    int elevation = 0;
    bool centerTitle = false;
    TextStyleRole titleStyle = TextStyleRole::titleLarge;
};

struct CardStyle {
    QColor color;
    int elevation = 1;
    int radius = 12;
};

// One button kind. Unset members keep the toolkit's default.
struct ButtonStyle {
    std::optional<QColor> background = std::nullopt;
    QColor foreground = {};
    std::optional<QColor> border = std::nullopt;
    int borderWidth = 0;
    int elevation = 0;
    std::optional<Padding> padding = std::nullopt;
    std::optional<int> radius = std::nullopt;
    std::optional<TextStyleRole> textStyle = std::nullopt;
};

struct InputStyle {
    QColor fill;
    int radius = 8;
    QColor enabledBorder;
    int enabledBorderWidth = 1;
    QColor focusedBorder;
    int focusedBorderWidth = 2;
    QColor errorBorder;
    int errorBorderWidth = 1;
    int contentPadding = 16;
    TextStyleRole hintStyle = TextStyleRole::bodyMedium;
    QColor hintColor;
    bool dense = false;
};

struct SnackBarStyle {
    QColor background;
    QColor actionColor;
    QColor contentColor;
    TextStyleRole contentStyle = TextStyleRole::bodyMedium;
    int radius = 8;
    bool floating = true;
};

struct DividerStyle {
    QColor color;
    int thickness = 1;
};

class AppTheme {
public:
    static const AppTheme &light();
    static const AppTheme &dark();

    bool isDark() const { return m_dark; }
    const QString &name() const { return m_name; }

    const ColorScheme &colors() const { return m_colors; }
    QColor pageBackground() const { return m_pageBackground; }

    // Requested family; Qt falls back to the platform sans when it is not installed.
    static QString fontFamily() { return QStringLiteral("Inter"); }
    const TextStyle &textStyle(TextStyleRole role) const;
    QFont font(TextStyleRole role) const;

    const AppBarStyle &appBar() const { return m_appBar; }
    const CardStyle &card() const { return m_card; }
    const ButtonStyle &elevatedButton() const { return m_elevatedButton; }
    const ButtonStyle &outlinedButton() const { return m_outlinedButton; }
    const ButtonStyle &filledButton() const { return m_filledButton; }
    const ButtonStyle &textButton() const { return m_textButton; }
    const InputStyle &input() const { return m_input; }
    const SnackBarStyle &snackBar() const { return m_snackBar; }
    const DividerStyle &divider() const { return m_divider; }

    QPalette palette() const;
    // A style sheet for Qt Widgets realising the component settings. Selectors:
    // QPushButton[kind="elevated"|"filled"|"outlined"|"text"] (no kind: elevated),
    // QPushButton[destructive="true"], inputs with [error="true"], QFrame[card="true"],
    // QWidget[appBar="true"] with QLabel[appBarTitle="true"], QFrame[divider="true"],
    // QFrame[snackBar="true"] (with [floating="false"]), QFrame[bottomSheet="true"],
    // QLabel[muted="true"]. Combo and spin box arrows are images: `arrowIconDir` names a folder
    // holding chevron-down.png and chevron-up.png (see theme_applier); without it the arrows
    // are left out.
    QString styleSheet(const QString &arrowIconDir = QString()) const;

private:
    AppTheme() = default;
    static AppTheme makeLight();
    static AppTheme makeDark();

    bool m_dark = false;
    QString m_name;
    ColorScheme m_colors;
    QColor m_pageBackground;
    std::array<TextStyle, kTextStyleRoleCount> m_textStyles{};
    AppBarStyle m_appBar;
    CardStyle m_card;
    ButtonStyle m_elevatedButton;
    ButtonStyle m_outlinedButton;
    ButtonStyle m_filledButton;
    ButtonStyle m_textButton;
    InputStyle m_input;
    SnackBarStyle m_snackBar;
    DividerStyle m_divider;
};

} // namespace kelvra
