#include "foundation/theme/app_theme.h"

#include <QtCore/QStringList>

namespace kelvra {
namespace {

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The colour an overlay of `over` at `opacity` gives on top of `base` (Material state layers).
QColor blend(const QColor &base, const QColor &over, double opacity)
{
    auto mix = [opacity](int b, int o) { return qRound(b + (o - b) * opacity); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()),
                  mix(base.blue(), over.blue()), base.alpha());
}

QString css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The type scale is the same in both themes; only the colour differs.
std::array<TextStyle, kTextStyleRoleCount> typeScale(std::optional<QColor> color)
{
    return {{
        {57, 400, -0.25, 1.12, color}, // display large
        {45, 400, 0.0, 1.16, color},   // display medium
        {36, 400, 0.0, 1.22, color},   // display small
        {32, 600, 0.0, 1.25, color},   // headline large
        {28, 600, 0.0, 1.29, color},   // headline medium
        {24, 600, 0.0, 1.33, color},   // headline small
        {22, 600, 0.0, 1.27, color},   // title large
        {16, 600, 0.15, 1.5, color},   // title medium
        {14, 600, 0.1, 1.43, color},   // title small
        {16, 400, 0.5, 1.5, color},    // body large
        {14, 400, 0.25, 1.43, color},  // body medium
        {12, 400, 0.4, 1.33, color},   // body small
        {14, 500, 0.1, 1.43, color},   // label large
        {12, 500, 0.5, 1.33, color},   // label medium
        {11, 500, 0.5, 1.45, color},   // label small
    }};
}

const char *const kRoleNames[kTextStyleRoleCount] = {
    "displayLarge",  "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
    "headlineSmall", "titleLarge",    "titleMedium",  "titleSmall",    "bodyLarge",
    "bodyMedium",    "bodySmall",     "labelLarge",   "labelMedium",   "labelSmall",
};

constexpr Padding kButtonPadding{24, 16};
// What a text button gets when the theme leaves its padding to the toolkit.
constexpr Padding kDefaultTextButtonPadding{12, 8};

} // namespace

const AppTheme &AppTheme::light()
{
    static const AppTheme theme = makeLight();
    return theme;
}

const AppTheme &AppTheme::dark()
{
    static const AppTheme theme = makeDark();
    return theme;
}

AppTheme AppTheme::makeLight()
{
    AppTheme t;
    t.m_dark = false;
    t.m_name = QStringLiteral("light");
    t.m_colors = ColorScheme{
        .primary = argb(0xFF00A79D),
        .onPrimary = argb(0xFF171717),
        .primaryContainer = argb(0xFF5ED8C9),
        .onPrimaryContainer = argb(0xFF171717),
        .secondary = argb(0xFF007A72),
        .onSecondary = argb(0xFFFFFFFF),
        .secondaryContainer = argb(0xFF5ED8C9),
        .onSecondaryContainer = argb(0xFF171717),
        .tertiary = argb(0xFF007A72),
        .onTertiary = argb(0xFFFFFFFF),
        .error = argb(0xFFEF4444),
        .onError = argb(0xFFFFFFFF),
        .surface = argb(0xFFFFFFFF),
        .onSurface = argb(0xFF171717),
        .surfaceContainerHighest = argb(0xFFF5F5F5),
        .onSurfaceVariant = argb(0xFF525252),
        .outline = argb(0xFFE5E5E5),
        .outlineVariant = argb(0xFFE5E5E5),
        .background = argb(0xFFFFFFFF),
        .onBackground = argb(0xFF000000),
    };
    t.m_pageBackground = argb(0xFFFAFAFA);
    t.m_textStyles = typeScale(std::nullopt);
    t.m_appBar = {argb(0xFFFFFFFF), argb(0xFF171717), 0, false, TextStyleRole::titleLarge};
    t.m_card = {argb(0xFFFFFFFF), 1, 12};
    t.m_elevatedButton = ButtonStyle{
        .background = argb(0xFF00A79D),
        .foreground = argb(0xFF171717),
        .padding = kButtonPadding,
        .radius = 8,
        .textStyle = TextStyleRole::labelLarge,
    };
    t.m_outlinedButton = ButtonStyle{
        .foreground = argb(0xFF007A72),
        .border = argb(0xFF00A79D),
        .borderWidth = 1,
        .padding = kButtonPadding,
        .radius = 8,
        .textStyle = TextStyleRole::labelLarge,
    };
    t.m_filledButton = t.m_elevatedButton;
    t.m_textButton = ButtonStyle{
        .foreground = argb(0xFF007A72),
        .padding = Padding{16, 12},
        .textStyle = TextStyleRole::labelLarge,
    };
    t.m_input = InputStyle{
        .fill = argb(0xFFFAFAFA),
        .radius = 8,
        .enabledBorder = argb(0xFFE5E5E5),
        .enabledBorderWidth = 1,
        .focusedBorder = argb(0xFF00A79D),
        .focusedBorderWidth = 2,
        .errorBorder = argb(0xFFEF4444),
        .errorBorderWidth = 1,
        .contentPadding = 16,
        .hintStyle = TextStyleRole::bodyMedium,
        .hintColor = argb(0xFF737373),
        .dense = false,
    };
    t.m_snackBar = {
        argb(0xFF262626), argb(0xFF5ED8C9), argb(0xFFFFFFFF), TextStyleRole::bodyMedium, 8, true};
    t.m_divider = {argb(0xFFE5E5E5), 1};
    return t;
}

AppTheme AppTheme::makeDark()
{
    AppTheme t;
    t.m_dark = true;
    t.m_name = QStringLiteral("dark");
    t.m_colors = ColorScheme{
        .primary = argb(0xFF5ED8C9),
        .onPrimary = argb(0xFF171717),
        .primaryContainer = argb(0xFF007A72),
        .onPrimaryContainer = argb(0xFFFFFFFF),
        .secondary = argb(0xFF5ED8C9),
        .onSecondary = argb(0xFF171717),
        .secondaryContainer = argb(0xFF00665F),
        .onSecondaryContainer = argb(0xFFFFFFFF),
        .tertiary = argb(0xFF5ED8C9),
        .onTertiary = argb(0xFF171717),
        .error = argb(0xFFF87171),
        .onError = argb(0xFFFFFFFF),
        .surface = argb(0xFF1E1E1E),
        .onSurface = argb(0xFFFAFAFA),
        .surfaceContainerHighest = argb(0xFF262626),
        .onSurfaceVariant = argb(0xFFA3A3A3),
        .outline = argb(0xFF404040),
        .outlineVariant = argb(0xFF404040),
        .background = argb(0xFF121212),
        .onBackground = argb(0xFFFFFFFF),
    };
    t.m_pageBackground = argb(0xFF121212);
    t.m_textStyles = typeScale(argb(0xFFFAFAFA));
    t.m_appBar = {argb(0xFF1E1E1E), argb(0xFFFAFAFA), 0, false, TextStyleRole::titleLarge};
    t.m_card = {argb(0xFF1E1E1E), 1, 12};
    t.m_elevatedButton = ButtonStyle{
        .background = argb(0xFF5ED8C9),
        .foreground = argb(0xFF171717),
        .padding = kButtonPadding,
        .radius = 8,
        .textStyle = TextStyleRole::labelLarge,
    };
    t.m_outlinedButton = ButtonStyle{
        .foreground = argb(0xFF5ED8C9),
        .border = argb(0xFF5ED8C9),
        .borderWidth = 1,
        .padding = kButtonPadding,
        .radius = 8,
        .textStyle = TextStyleRole::labelLarge,
    };
    t.m_filledButton = t.m_elevatedButton;
    // Dark text buttons set only their colour.
    t.m_textButton = ButtonStyle{
        .foreground = argb(0xFF5ED8C9),
    };
    t.m_input = InputStyle{
        .fill = argb(0xFF262626),
        .radius = 8,
        .enabledBorder = argb(0xFF404040),
        .enabledBorderWidth = 1,
        .focusedBorder = argb(0xFF5ED8C9),
        .focusedBorderWidth = 2,
        .errorBorder = argb(0xFFF87171),
        .errorBorderWidth = 1,
        .contentPadding = 16,
        .hintStyle = TextStyleRole::bodyMedium,
        .hintColor = argb(0xFF737373),
        .dense = false,
    };
    t.m_snackBar = {
        argb(0xFF262626), argb(0xFF5ED8C9), argb(0xFFFFFFFF), TextStyleRole::bodyMedium, 8, true};
    t.m_divider = {argb(0xFF404040), 1};
    return t;
}

const TextStyle &AppTheme::textStyle(TextStyleRole role) const
{
    return m_textStyles.at(static_cast<std::size_t>(role));
}

QFont AppTheme::font(TextStyleRole role) const
{
    const TextStyle &style = textStyle(role);
    QFont font;
    font.setFamilies({fontFamily()});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(style.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

QPalette AppTheme::palette() const
{
    const ColorScheme &c = m_colors;
    QPalette p;
    auto both = [&p](QPalette::ColorRole role, const QColor &color) {
        p.setColor(QPalette::Active, role, color);
        p.setColor(QPalette::Inactive, role, color);
        p.setColor(QPalette::Disabled, role, color);
    };
    both(QPalette::Window, m_pageBackground);
    both(QPalette::WindowText, c.onSurface);
    both(QPalette::Base, c.surface);
    both(QPalette::AlternateBase, c.surfaceContainerHighest);
    both(QPalette::ToolTipBase, c.surfaceContainerHighest);
    both(QPalette::ToolTipText, c.onSurface);
    both(QPalette::PlaceholderText, m_input.hintColor);
    both(QPalette::Text, c.onSurface);
    both(QPalette::Button, c.surfaceContainerHighest);
    both(QPalette::ButtonText, c.onSurface);
    both(QPalette::BrightText, c.error);
    both(QPalette::Light, m_dark ? c.outline.lighter(130) : c.surface);
    both(QPalette::Midlight, c.outlineVariant);
    both(QPalette::Mid, c.outline);
    both(QPalette::Dark, c.outline.darker(130));
    both(QPalette::Shadow, QColor(0, 0, 0, 80));
    both(QPalette::Highlight, c.primary);
    both(QPalette::HighlightedText, c.onPrimary);
    both(QPalette::Link, m_dark ? c.primary : c.secondary);
    both(QPalette::LinkVisited, m_dark ? c.primary : c.secondary);

    const QColor disabledText = withAlpha(c.onSurface, 0.38);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(c.onSurface, 0.12));
    return p;
}

QString AppTheme::styleSheet(const QString &arrowIconDir) const
{
    const ColorScheme &c = m_colors;
    QStringList out;
    auto rule = [&out](const QString &selector, const QStringList &body) {
        out << selector + QStringLiteral(" {\n    ") + body.join(QStringLiteral(";\n    ")) +
                   QStringLiteral(";\n}");
    };
    auto px = [](double value) { return QString::number(value) + QStringLiteral("px"); };
    auto fontOf = [this, &px](TextStyleRole role) {
        const TextStyle &s = textStyle(role);
        return QStringList{QStringLiteral("font-size: ") + px(s.pixelSize),
                           QStringLiteral("font-weight: ") + QString::number(s.weight)};
    };
    const QColor disabledFg = withAlpha(c.onSurface, 0.38);
    const QColor disabledBg = withAlpha(c.onSurface, 0.12);

    // Buttons: a plain QPushButton is an elevated one. The outlined border sits inside the
    // padding so every kind has the same outer size.
    auto button = [&](const QString &selector, const ButtonStyle &b, const QColor &destructive) {
        const int border = b.border ? b.borderWidth : 0;
        const Padding pad = b.padding.value_or(kDefaultTextButtonPadding);
        QStringList body{
            QStringLiteral("background-color: ") +
                (b.background ? css(*b.background) : QStringLiteral("transparent")),
            QStringLiteral("color: ") + css(b.foreground),
            b.border ? QStringLiteral("border: %1px solid %2").arg(border).arg(css(*b.border))
                     : QStringLiteral("border: none"),
            QStringLiteral("border-radius: ") + px(b.radius.value_or(8)),
            QStringLiteral("padding: %1px %2px")
                .arg(pad.vertical - border)
                .arg(pad.horizontal - border),
        };
        if (b.textStyle)
            body << fontOf(*b.textStyle);
        rule(selector, body);

        const QColor base = b.background.value_or(QColor(Qt::transparent));
        auto layer = [&](double opacity) {
            return b.background ? css(blend(base, b.foreground, opacity))
                                : css(withAlpha(b.foreground, opacity));
        };
        rule(selector + QStringLiteral(":hover"),
             {QStringLiteral("background-color: ") + layer(0.08)});
        rule(selector + QStringLiteral(":pressed"),
             {QStringLiteral("background-color: ") + layer(0.12)});
        QStringList disabled{QStringLiteral("color: ") + css(disabledFg)};
        if (b.background)
            disabled << QStringLiteral("background-color: ") + css(disabledBg);
        if (b.border)
            disabled << QStringLiteral("border-color: ") + css(disabledBg);
        rule(selector + QStringLiteral(":disabled"), disabled);

        QStringList danger;
        if (b.background) {
            danger << QStringLiteral("background-color: ") + css(destructive)
                   << QStringLiteral("color: ") + css(c.onError);
        } else {
            danger << QStringLiteral("color: ") + css(destructive);
            if (b.border)
                danger << QStringLiteral("border-color: ") + css(destructive);
        }
        rule(selector + QStringLiteral("[destructive=\"true\"]"), danger);
        rule(selector + QStringLiteral("[destructive=\"true\"]:disabled"), disabled);
    };
    button(QStringLiteral("QPushButton"), m_elevatedButton, c.error);
    button(QStringLiteral("QPushButton[kind=\"elevated\"]"), m_elevatedButton, c.error);
    button(QStringLiteral("QPushButton[kind=\"filled\"]"), m_filledButton, c.error);
    button(QStringLiteral("QPushButton[kind=\"outlined\"]"), m_outlinedButton, c.error);
    button(QStringLiteral("QPushButton[kind=\"text\"]"), m_textButton, c.error);
    // A checkable outlined button is a choice chip or a segment: the chosen one must show.
    rule(QStringLiteral("QPushButton[kind=\"outlined\"]:checked"),
         {QStringLiteral("background-color: ") + css(withAlpha(c.primary, 0.12)),
          QStringLiteral("border-color: ") + css(c.primary),
          QStringLiteral("color: ") + css(c.primary)});

    // A filter chip (the register's categories): outlined on the page, filled once chosen.
    // Its colours live here, so a theme change restyles it with everything else.
    rule(QStringLiteral("QPushButton[filterChip=\"true\"]"),
         {QStringLiteral("background-color: transparent"),
          QStringLiteral("color: ") + css(c.onSurface),
          QStringLiteral("border: 1px solid ") + css(c.outlineVariant),
          QStringLiteral("border-radius: 8px"), QStringLiteral("padding: 0px 12px")});
    rule(QStringLiteral("QPushButton[filterChip=\"true\"]:hover"),
         {QStringLiteral("background-color: ") + css(withAlpha(c.onSurface, 0.08))});
    rule(QStringLiteral("QPushButton[filterChip=\"true\"]:checked"),
         {QStringLiteral("background-color: ") + css(c.secondaryContainer),
          QStringLiteral("color: ") + css(c.onSecondaryContainer),
          QStringLiteral("border-color: ") + css(c.secondaryContainer)});

    // Inputs: the padding shrinks by the border width so focus does not move the text.
    const InputStyle &in = m_input;
    const QStringList inputs{
        QStringLiteral("QLineEdit"), QStringLiteral("QTextEdit"), QStringLiteral("QPlainTextEdit"),
        QStringLiteral("QComboBox"), QStringLiteral("QSpinBox"),  QStringLiteral("QDoubleSpinBox"),
        QStringLiteral("QDateEdit"), QStringLiteral("QTimeEdit"), QStringLiteral("QDateTimeEdit"),
    };
    auto each = [&inputs](const QString &suffix) {
        QStringList selectors;
        for (const QString &input : inputs)
            selectors << input + suffix;
        return selectors.join(QStringLiteral(", "));
    };
    auto border = [&px](int width, const QColor &color, int padding) {
        return QStringList{QStringLiteral("border: %1px solid %2").arg(width).arg(css(color)),
                           QStringLiteral("padding: ") + px(padding - width)};
    };
    rule(each(QString()),
         QStringList{QStringLiteral("background-color: ") + css(in.fill),
                     QStringLiteral("color: ") + css(c.onSurface),
                     QStringLiteral("border-radius: ") + px(in.radius),
                     QStringLiteral("selection-background-color: ") + css(c.primary),
                     QStringLiteral("selection-color: ") + css(c.onPrimary)} +
             border(in.enabledBorderWidth, in.enabledBorder, in.contentPadding));
    rule(each(QStringLiteral(":focus")),
         border(in.focusedBorderWidth, in.focusedBorder, in.contentPadding));
    rule(each(QStringLiteral("[error=\"true\"]")),
         border(in.errorBorderWidth, in.errorBorder, in.contentPadding));
    rule(each(QStringLiteral("[error=\"true\"]:focus")),
         border(in.focusedBorderWidth, in.errorBorder, in.contentPadding));
    rule(each(QStringLiteral(":disabled")), {QStringLiteral("color: ") + css(disabledFg),
                                             QStringLiteral("border-color: ") + css(disabledBg)});
    // The base style draws no arrows once the box is styled, so they come as images.
    rule(QStringLiteral("QComboBox"), {QStringLiteral("padding-right: 40px")});
    rule(QStringLiteral("QComboBox::drop-down"),
         {QStringLiteral("subcontrol-origin: padding"),
          QStringLiteral("subcontrol-position: center right"), QStringLiteral("width: 32px"),
          QStringLiteral("border: none")});
    auto arrow = [&arrowIconDir](const QString &file, int size) {
        if (arrowIconDir.isEmpty())
            return QStringList{QStringLiteral("image: none")};
        return QStringList{QStringLiteral("image: url(\"%1/%2\")").arg(arrowIconDir, file),
                           QStringLiteral("width: %1px").arg(size),
                           QStringLiteral("height: %1px").arg(size)};
    };
    rule(QStringLiteral("QComboBox::down-arrow"), arrow(QStringLiteral("chevron-down.png"), 12));
    rule(QStringLiteral("QComboBox QAbstractItemView"),
         {QStringLiteral("background-color: ") + css(c.surface),
          QStringLiteral("color: ") + css(c.onSurface),
          QStringLiteral("border: 1px solid ") + css(c.outline),
          QStringLiteral("selection-background-color: ") + css(c.primaryContainer),
          QStringLiteral("selection-color: ") + css(c.onPrimaryContainer)});
    for (const QString &spin : {QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox")}) {
        rule(spin, {QStringLiteral("padding-right: 36px")});
        rule(spin + QStringLiteral("::up-button, ") + spin + QStringLiteral("::down-button"),
             {QStringLiteral("subcontrol-origin: border"), QStringLiteral("width: 28px"),
              QStringLiteral("border: none"), QStringLiteral("background: transparent")});
        rule(spin + QStringLiteral("::up-button"),
             {QStringLiteral("subcontrol-position: top right"),
              QStringLiteral("margin: 6px 6px 0 0")});
        rule(spin + QStringLiteral("::down-button"),
             {QStringLiteral("subcontrol-position: bottom right"),
              QStringLiteral("margin: 0 6px 6px 0")});
        rule(spin + QStringLiteral("::up-arrow"), arrow(QStringLiteral("chevron-up.png"), 10));
        rule(spin + QStringLiteral("::down-arrow"), arrow(QStringLiteral("chevron-down.png"), 10));
    }

    // Cards: Qt Widgets have no shadows, so elevation shows as a hairline edge.
    rule(QStringLiteral("QFrame[card=\"true\"]"),
         {QStringLiteral("background-color: ") + css(m_card.color),
          QStringLiteral("border: 1px solid ") + css(c.outlineVariant),
          QStringLiteral("border-radius: ") + px(m_card.radius)});

    rule(QStringLiteral("*[appBar=\"true\"]"),
         {QStringLiteral("background-color: ") + css(m_appBar.background),
          QStringLiteral("color: ") + css(m_appBar.foreground), QStringLiteral("border: none")});
    rule(QStringLiteral("QLabel[appBarTitle=\"true\"]"),
         QStringList{QStringLiteral("color: ") + css(m_appBar.foreground),
                     QStringLiteral("background: transparent")} +
             fontOf(m_appBar.titleStyle));

    rule(QStringLiteral("QFrame[divider=\"true\"]"),
         {QStringLiteral("background-color: ") + css(m_divider.color),
          QStringLiteral("border: none"), QStringLiteral("min-height: ") + px(m_divider.thickness),
          QStringLiteral("max-height: ") + px(m_divider.thickness)});
    rule(QStringLiteral("QFrame[divider=\"vertical\"]"),
         {QStringLiteral("background-color: ") + css(m_divider.color),
          QStringLiteral("border: none"), QStringLiteral("min-width: ") + px(m_divider.thickness),
          QStringLiteral("max-width: ") + px(m_divider.thickness)});

    const SnackBarStyle &sb = m_snackBar;
    rule(QStringLiteral("QFrame[snackBar=\"true\"]"),
         {QStringLiteral("background-color: ") + css(sb.background), QStringLiteral("border: none"),
          QStringLiteral("border-radius: ") + px(sb.radius)});
    rule(QStringLiteral("QFrame[snackBar=\"true\"][floating=\"false\"]"),
         {QStringLiteral("border-radius: 0px")});
    rule(QStringLiteral("QFrame[snackBar=\"true\"] QLabel"),
         QStringList{QStringLiteral("color: ") + css(sb.contentColor),
                     QStringLiteral("background: transparent")} +
             fontOf(sb.contentStyle));
    rule(QStringLiteral("QFrame[snackBar=\"true\"] QPushButton"),
         QStringList{QStringLiteral("color: ") + css(sb.actionColor),
                     QStringLiteral("background-color: transparent"),
                     QStringLiteral("border: none"), QStringLiteral("border-radius: 4px"),
                     QStringLiteral("padding: %1px %2px")
                         .arg(kDefaultTextButtonPadding.vertical)
                         .arg(kDefaultTextButtonPadding.horizontal)} +
             fontOf(TextStyleRole::labelLarge));
    rule(QStringLiteral("QFrame[snackBar=\"true\"] QPushButton:hover"),
         {QStringLiteral("background-color: ") + css(withAlpha(sb.actionColor, 0.08))});
    rule(QStringLiteral("QFrame[snackBar=\"true\"] QPushButton:pressed"),
         {QStringLiteral("background-color: ") + css(withAlpha(sb.actionColor, 0.12))});

    rule(QStringLiteral("QFrame[bottomSheet=\"true\"]"),
         {QStringLiteral("background-color: ") + css(c.surface), QStringLiteral("border: none"),
          QStringLiteral("border-top-left-radius: 28px"),
          QStringLiteral("border-top-right-radius: 28px")});
    rule(QStringLiteral("QFrame[sheetHandle=\"true\"]"),
         {QStringLiteral("background-color: ") + css(withAlpha(c.onSurfaceVariant, 0.4)),
          QStringLiteral("border: none"), QStringLiteral("border-radius: 2px")});

    for (int i = 0; i < kTextStyleRoleCount; ++i) {
        const TextStyle &s = m_textStyles.at(static_cast<std::size_t>(i));
        QStringList body = fontOf(static_cast<TextStyleRole>(i));
        if (s.color)
            body << QStringLiteral("color: ") + css(*s.color);
        rule(QStringLiteral("QLabel[textStyle=\"%1\"]").arg(QLatin1String(kRoleNames[i])), body);
    }
    rule(QStringLiteral("QLabel[muted=\"true\"]"),
         {QStringLiteral("color: ") + css(c.onSurfaceVariant)});
    rule(QStringLiteral("QLabel[error=\"true\"]"), {QStringLiteral("color: ") + css(c.error)});

    return out.join(QStringLiteral("\n")) + QStringLiteral("\n");
}

} // namespace kelvra
