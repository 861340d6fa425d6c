#include "ui_common/shell/account_menu.h"

#include "ui_common/plain_label.h"
#include "ui_common/shell/account_menu_text.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kDotSize = 8;

// A menu text shows "&" itself instead of taking the next letter as a shortcut key.
QString menuText(QString label)
{
    return label.replace(u'&', u"&&"_s);
}

} // namespace

QColor updateHighlightColor()
{
    return QColor(0xff, 0x98, 0x00);
}

AccountMenu::AccountMenu(const AccountMenuContent &content, QWidget *parent)
    : QMenu(parent)
    , m_staffText(content.staffName)
    , m_storeText(content.storeName)
    , m_updateDot(content.updateAvailable)
{
    setObjectName(u"accountMenu"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *header = new QWidget(this);
    header->setObjectName(u"accountMenuHeader"_s);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 8, 16, 8);
    headerLayout->setSpacing(2);
    auto *staff = plainLabel(content.staffName, header);
    staff->setObjectName(u"accountMenuStaff"_s);
    staff->setProperty("textStyle", u"titleSmall"_s);
    auto *store = plainLabel(content.storeName, header);
    store->setObjectName(u"accountMenuStore"_s);
    store->setProperty("textStyle", u"bodySmall"_s);
    store->setProperty("muted", true);
    headerLayout->addWidget(staff);
    headerLayout->addWidget(store);
    auto *headerAction = new QWidgetAction(this);
    headerAction->setDefaultWidget(header);
    headerAction->setEnabled(false);
    addAction(headerAction);
    m_header = headerAction;
    addSeparator();

    for (const AccountMenuItem &extra : content.extraItems) {
        QAction *action =
            extra.widget ? addWidgetItem(extra) : addItem(extra.value, extra.label, extra.icon);
        action->setEnabled(extra.enabled);
    }

    const auto offered = [&content](const QString &value) {
        return !content.hidden.contains(value);
    };
    if (offered(u"sync"_s))
        addItem(u"sync"_s, u"Sync Data"_s);
    // The text after the tab is drawn at the row's end.
    addItem(u"theme"_s, u"Theme"_s)
        ->setText(u"Theme\t"_s + menuText(themeModeLabel(content.themeMode)));
    if (offered(u"sessions"_s))
        addItem(u"sessions"_s, u"Active sessions & devices"_s);
    addItem(u"admin"_s, u"Admin Panel (web)"_s);
    addItem(u"storefront"_s, u"Visit Online Store"_s);
    addItem(u"about"_s, u"About"_s);
    addSeparator();
    if (offered(u"switch"_s))
        addItem(u"switch"_s, u"Switch Staff"_s);
    addItem(u"switch_store"_s, u"Switch Store"_s);
    addItem(u"lock"_s, u"Lock Screen"_s);
    addItem(u"logout"_s, u"Logout"_s);
}

QAction *AccountMenu::addItem(const QString &value, const QString &label, const QIcon &icon)
{
    QAction *action = addAction(icon, menuText(label));
    action->setData(value);
    m_items.append(action);
    return action;
}

QAction *AccountMenu::addWidgetItem(const AccountMenuItem &item)
{
    // The widget lets mouse presses through, so the menu takes them as a choice of the row.
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(item.widget(this));
    action->setText(menuText(item.label));
    action->setData(item.value);
    addAction(action);
    m_items.append(action);
    return action;
}

QAction *AccountMenu::item(const QString &value) const
{
    for (QAction *action : m_items) {
        if (action->data().toString() == value)
            return action;
    }
    return nullptr;
}

QStringList AccountMenu::values() const
{
    QStringList result;
    for (const QAction *action : m_items)
        result.append(action->data().toString());
    return result;
}

void AccountMenu::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
    QAction *about = item(u"about"_s);
    if (!m_updateDot || !about)
        return;
    const QRect row = actionGeometry(about);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(updateHighlightColor());
    painter.drawEllipse(QRectF(row.right() - 16 - kDotSize, row.center().y() - kDotSize / 2.0 + 0.5,
                               kDotSize, kDotSize));
}

} // namespace kelvra

#include "moc_account_menu.cpp"
