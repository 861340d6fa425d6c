#include "features/auth/ui/error_snack_bar.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

namespace kelvra {

SnackBar *showErrorSnackBar(QWidget *anchor, const QString &text)
{
    SnackBar *bar = SnackBar::show(anchor, text);
    if (!bar)
        return nullptr;
    const ColorScheme &colors = appliedTheme().colors();
    bar->setProperty("tone", QStringLiteral("error"));
    bar->setStyleSheet(
        QStringLiteral("QFrame[snackBar=\"true\"] { background-color: %1; }\n"
                       "QLabel { color: %2; }")
            .arg(colors.error.name(QColor::HexArgb), colors.onError.name(QColor::HexArgb)));
    return bar;
}

} // namespace kelvra
