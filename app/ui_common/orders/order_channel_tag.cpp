#include "ui_common/orders/order_channel_tag.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

OrderChannelTagLook orderChannelTagLook(const QString &sourceName, bool isPosOrder)
{
    const QString key = sourceName.trimmed().toLower();
    if (key == u"pos"_s)
        return {u"In-store"_s, LineIcon::pointOfSale, true};
    if (key == u"pos_offline"_s)
        return {u"Offline POS"_s, LineIcon::pointOfSale, true};
    if (key == u"web"_s || key == u"online"_s)
        return {u"Online store"_s, LineIcon::globe, false};
    if (key == u"phone"_s)
        return {u"Phone call"_s, LineIcon::telephone, false};
    if (key == u"whatsapp"_s)
        return {u"WhatsApp"_s, LineIcon::chat, false};
    if (key == u"instagram"_s)
        return {u"Instagram"_s, LineIcon::photoLibrary, false};
    if (key == u"facebook"_s)
        return {u"Facebook"_s, LineIcon::people, false};
    if (key == u"tiktok"_s)
        return {u"TikTok"_s, LineIcon::play, false};
    if (key == u"admin"_s)
        return {u"Admin"_s, LineIcon::adminShield, false};
    if (key == u"api"_s)
        return {u"API"_s, LineIcon::tools, false};
    if (key == u"other"_s)
        return {u"Other"_s, LineIcon::collections, false};
    if (isPosOrder)
        return {u"In-store"_s, LineIcon::pointOfSale, true};
    if (!key.isEmpty())
        return {humanizeOrderStatus(key), LineIcon::collections, false};
    return {u"Online"_s, LineIcon::globe, false};
}

OrderChannelTag::OrderChannelTag(const QString &sourceName, bool isPosOrder, QWidget *parent)
    : QFrame(parent)
    , m_look(orderChannelTagLook(sourceName, isPosOrder))
{
    setObjectName(u"orderChannelTag"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor tint = m_look.primary
                            ? colors.primary
                            : (colors.tertiary.isValid() ? colors.tertiary : colors.secondary);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(m_look.icon, tint, 14, devicePixelRatioF()));
    row->addWidget(icon);
    auto *label = new QLabel(this);
    label->setObjectName(u"orderChannelTagLabel"_s);
    label->setTextFormat(Qt::PlainText);
    label->setText(m_look.label);
    label->setStyleSheet(
        u"QLabel { color: %1; font-size: 11px; font-weight: 600; }"_s.arg(tint.name()));
    row->addWidget(label);
    setStyleSheet(u"#orderChannelTag { background: rgba(%1, %2, %3, 0.12); border-radius: 6px; }"_s
                      .arg(tint.red())
                      .arg(tint.green())
                      .arg(tint.blue()));
}

} // namespace kelvra

#include "moc_order_channel_tag.cpp"
