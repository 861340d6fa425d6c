#include "features/inventory/ui/inventory_batch_rows.h"

#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

bool pushBatchPage(Router *router, const QString &batchId)
{
    if (!router || batchId.isEmpty())
        return false;
    QString location;
    try {
        location = AppRoutes::inventoryBatchDetail(batchId);
    } catch (const InvalidPathArgument &) {
        return false;
    }
    router->push(location);
    return true;
}

QWidget *inventoryBatchRow(QWidget *parent, const InventoryBatchRowParts &parts,
                           std::function<void()> onTap)
{
    const bool taps = static_cast<bool>(onTap);
    auto *frame = new TapFrame(taps ? std::move(onTap) : std::function<void()>([] {}), parent);
    frame->setObjectName(u"batchRow"_s);
    if (taps)
        frame->setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(12, 6, 12, 6);
    if (parts.icon) {
        auto *icon = new QLabel(frame);
        icon->setObjectName(u"batchRowIcon"_s);
        icon->setPixmap(lineIconPixmap(*parts.icon,
                                       parts.iconColor.value_or(colors.onSurfaceVariant), 22,
                                       frame->devicePixelRatioF()));
        line->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(parts.title, frame);
    title->setObjectName(u"batchRowTitle"_s);
    texts->addWidget(title);
    QLabel *subtitle = styledPlainLabel(parts.subtitle, u"bodySmall"_s, frame);
    subtitle->setObjectName(u"batchRowSubtitle"_s);
    subtitle->setProperty("muted", true);
    subtitle->setVisible(!parts.subtitle.isEmpty());
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    QLabel *trailing = plainLabel(parts.trailing, frame);
    trailing->setObjectName(u"batchRowTrailing"_s);
    trailing->setVisible(!parts.trailing.isEmpty());
    line->addWidget(trailing);
    return frame;
}

} // namespace kelvra
