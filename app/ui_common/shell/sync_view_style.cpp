#include "ui_common/shell/sync_view_style.h"

#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "ui_common/plain_label.h"

#include <QtWidgets/QLabel>

namespace kelvra::sync_view {

QLabel *iconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setIcon(label, icon, color, size);
    return label;
}

void setIcon(QLabel *label, LineIcon icon, const QColor &color, int size)
{
    label->setPixmap(lineIconPixmap(icon, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
}

void setColoredText(QLabel *label, const QString &text, const QColor &color)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void setForcedOffline(ProviderContainer &container, bool forced)
{
    container.notifier(forcedOfflineModeProvider)->set(forced);
    container.read(connectivityServiceProvider)->setForcedOffline(forced);
}

} // namespace kelvra::sync_view
