#include "presentation/widgets/common/theme_applier.h"

#include "core/theme/app_theme.h"
#include "core/utils/log.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QWidget>

namespace kelvra {
namespace {

const AppTheme *g_applied = nullptr;

} // namespace

void applyTheme(QApplication &app, const AppTheme &theme)
{
    const QString sheet = theme.styleSheet();
    const bool fusion =
        app.style() && app.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    if (g_applied == &theme && fusion && app.styleSheet() == sheet)
        return;
    // Re-creating the style re-polishes every widget; only do it once.
    if (!fusion)
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(theme.palette());
    app.setFont(theme.font(TextStyleRole::bodyMedium));
    app.setStyleSheet(sheet);
    g_applied = &theme;
    qCDebug(lcTheme).noquote() << "[Theme] applied" << theme.name();
}

const AppTheme &appliedTheme() { return g_applied ? *g_applied : AppTheme::light(); }

void setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace kelvra
