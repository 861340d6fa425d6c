#include "features/products/ui/product_import_pills.h"

#include "features/products/state/product_import_provider.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QColor productImportTint(const QColor &color, int alpha = 36)
{
    QColor tint = color;
    tint.setAlpha(alpha);
    return tint;
}

} // namespace

std::pair<QColor, QColor> statusColors(const ColorScheme &colors, ProductImportStatus status)
{
    switch (status) {
    case ProductImportStatus::processing:
        return {colors.primaryContainer, colors.onPrimaryContainer};
    case ProductImportStatus::completed:
        return {productImportTint(colors.tertiary), colors.tertiary};
    case ProductImportStatus::failed:
        return {productImportTint(colors.error), colors.error};
    case ProductImportStatus::pending:
    case ProductImportStatus::cancelled:
    case ProductImportStatus::unknown:
        break;
    }
    return {colors.surfaceContainerHighest, colors.onSurfaceVariant};
}

ImportPill::ImportPill(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 10, 2);
    row->setSpacing(4);
    m_icon = new QLabel(this);
    m_text = plainLabel(QString(), this);
    m_text->setObjectName(u"importPillText"_s);
    m_text->setProperty("textStyle", u"labelSmall"_s);
    row->addWidget(m_icon);
    row->addWidget(m_text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString ImportPill::text() const
{
    return m_text->text();
}

void ImportPill::setLook(int icon, const QString &text, const QColor &background,
                         const QColor &foreground)
{
    m_icon->setPixmap(
        lineIconPixmap(static_cast<LineIcon>(icon), foreground, 14, devicePixelRatioF()));
    m_text->setText(text);
    setStyleSheet(u"#%1 { background: %2; border-radius: 10px; } #%1 QLabel { color: %3; }"_s.arg(
        objectName(), background.name(QColor::HexArgb), foreground.name()));
}

ImportStatusPill::ImportStatusPill(QWidget *parent)
    : ImportPill(parent)
{
    setObjectName(u"importStatusPill"_s);
}

void ImportStatusPill::setStatus(ProductImportStatus status)
{
    LineIcon icon = LineIcon::info;
    switch (status) {
    case ProductImportStatus::pending:
        icon = LineIcon::hourglass;
        break;
    case ProductImportStatus::processing:
        icon = LineIcon::sync;
        break;
    case ProductImportStatus::completed:
        icon = LineIcon::checkCircle;
        break;
    case ProductImportStatus::failed:
        icon = LineIcon::error;
        break;
    case ProductImportStatus::cancelled:
        icon = LineIcon::blocked;
        break;
    case ProductImportStatus::unknown:
        break;
    }
    const auto [background, foreground] = statusColors(appliedTheme().colors(), status);
    setLook(int(icon), productImportStatusLabel(status), background, foreground);
}

ImportModePill::ImportModePill(QWidget *parent)
    : ImportPill(parent)
{
    setObjectName(u"importModePill"_s);
}

void ImportModePill::setMode(ProductImportMode mode)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (mode == ProductImportMode::dryRun)
        setLook(int(LineIcon::eye), productImportModeLabel(mode), colors.secondaryContainer,
                colors.onSecondaryContainer);
    else
        setLook(int(LineIcon::rocket), productImportModeLabel(mode), colors.surfaceContainerHighest,
                colors.onSurfaceVariant);
}

} // namespace kelvra

#include "moc_product_import_pills.cpp"
