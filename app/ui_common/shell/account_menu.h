#pragma once
// The account and settings menu: who is signed in and where, then the host's own items, the
// settings entries and the session actions. Every entry is there unless what it opens is not
// built (see AccountMenuContent::hidden); an item's value is its action's data ("sync",
// "theme", ..., "logout", or a host item's value).

#include "foundation/theme/theme_mode.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QMenu>

#include <functional>

namespace kelvra {

// The orange of update hints: the dot beside "About" and the about box's notice.
QColor updateHighlightColor();

// An item a host adds after the header (the restaurant till's time clock, for example).
struct AccountMenuItem {
    QString value;
    QString label;
    QIcon icon;
    bool enabled = true;
    // When set, the row is this widget (made for each opening, owned by the menu) instead of
    // the icon and label; it is chosen like any other row. The label stays its text.
    std::function<QWidget *(QWidget *parent)> widget;
};

struct AccountMenuContent {
    QString staffName;
    QString storeName;
    QList<AccountMenuItem> extraItems;
    ThemeMode themeMode = ThemeMode::system;
    bool updateAvailable = false; // an orange dot beside "About"
    // Entries left out because what they open is not built ("sync", "sessions", ...).
    QSet<QString> hidden;
};

class AccountMenu : public QMenu {
    Q_OBJECT
public:
    explicit AccountMenu(const AccountMenuContent &content, QWidget *parent = nullptr);

    // The item with this value, or nullptr.
    QAction *item(const QString &value) const;
    // Every item's value, in menu order.
    QStringList values() const;
    QAction *headerAction() const { return m_header; }
    QString headerStaffText() const { return m_staffText; }
    QString headerStoreText() const { return m_storeText; }
    bool showsUpdateDot() const { return m_updateDot; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *addItem(const QString &value, const QString &label, const QIcon &icon = {});
    QAction *addWidgetItem(const AccountMenuItem &item);

    QAction *m_header = nullptr;
    QList<QAction *> m_items;
    QString m_staffText;
    QString m_storeText;
    bool m_updateDot = false;
};

} // namespace kelvra
