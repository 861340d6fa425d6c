#include "ui_common/theme_applier.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QWidget>

namespace kelvra {
namespace {

const AppTheme *g_applied = nullptr;
// The Fusion style we installed; QApplication deletes it if anyone replaces it. (With a style
// sheet set, QApplication::style() is a sheet wrapper whose name() tells nothing.)
QPointer<QStyle> g_fusion;

// Chevrons for combo and spin boxes, drawn once per theme into a private folder that lives
// as long as the process (style sheets take images only by path).
QString arrowIconDir(const AppTheme &theme)
{
    static QTemporaryDir root;
    if (!root.isValid())
        return QString();
    const QString dir = root.filePath(theme.name());
    if (QFileInfo::exists(dir + QStringLiteral("/chevron-up.png")))
        return dir;
    if (!QDir().mkpath(dir))
        return QString();
    for (const bool up : {false, true}) {
        // Drawn large and shown at 10-12 px, so it stays sharp on high-density screens.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme.colors().onSurfaceVariant, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const QPolygonF down{{8, 16}, {24, 32}, {40, 16}};
        const QPolygonF upward{{8, 32}, {24, 16}, {40, 32}};
        painter.drawPolyline(up ? upward : down);
        painter.end();
        const QString file =
            up ? QStringLiteral("chevron-up.png") : QStringLiteral("chevron-down.png");
        if (!image.save(dir + QLatin1Char('/') + file, "PNG"))
            return QString();
    }
    return dir;
}

} // namespace

void applyTheme(QApplication &app, const AppTheme &theme)
{
    const QString sheet = theme.styleSheet(arrowIconDir(theme));
    const bool fusion = !g_fusion.isNull();
    // A palette put back behind the applier's back (a window restoring the look it found)
    // means the theme is not in effect any more, whatever was applied last.
    if (g_applied == &theme && fusion && app.styleSheet() == sheet &&
        QApplication::palette() == theme.palette())
        return;
    // Re-creating the style re-polishes every widget; only do it once.
    if (!fusion) {
        g_fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        app.setStyle(g_fusion);
    }
    app.setPalette(theme.palette());
    app.setFont(theme.font(TextStyleRole::bodyMedium));
    app.setStyleSheet(sheet);
    g_applied = &theme;
    qCDebug(lcTheme).noquote() << "[Theme] applied" << theme.name();
}

const AppTheme &appliedTheme()
{
    return g_applied ? *g_applied : AppTheme::light();
}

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
