#include "features/backoffice/ui/backoffice_more_sheet.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

BackofficeMoreSheet::BackofficeMoreSheet(const BackofficeShellView &view, int firstIndex,
                                         std::function<void()> onLock, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"backofficeMoreSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    auto *handle = new QFrame(this);
    handle->setObjectName(u"dragHandle"_s);
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(
        QStringLiteral("background:%1;border-radius:2px;").arg(colors.outline.name()));
    column->addSpacing(8);
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    auto *avatar = new QLabel(staffInitial(view.staffName), header);
    avatar->setObjectName(u"sheetAvatar"_s);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);
    avatar->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:20px;font-weight:600;")
            .arg(colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    row->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *staff = plainLabel(view.staffName, header);
    staff->setObjectName(u"sheetStaffName"_s);
    staff->setProperty("textStyle", u"titleSmall"_s);
    names->addWidget(staff);
    auto *storeRow = new QHBoxLayout;
    storeRow->setSpacing(4);
    auto *storeIcon = new QLabel(header);
    storeIcon->setPixmap(
        lineIconPixmap(LineIcon::storefront, colors.onSurfaceVariant, 14, devicePixelRatioF()));
    storeRow->addWidget(storeIcon);
    QLabel *store = plainLabel(view.storeName, header);
    store->setObjectName(u"sheetStoreName"_s);
    store->setProperty("muted", true);
    store->setProperty("textStyle", u"bodySmall"_s);
    storeRow->addWidget(store, 1);
    names->addLayout(storeRow);
    row->addLayout(names, 1);

    auto *lock = makeButton(ButtonKind::text, u"Lock screen"_s, header);
    lock->setObjectName(u"lockScreenButton"_s);
    lock->setIcon(lineIcon(LineIcon::lock, colors.primary));
    connect(lock, &QPushButton::clicked, this, [onLock = std::move(onLock)] {
        if (onLock)
            onLock();
    });
    row->addWidget(lock);
    m_lock = lock;
    if (view.makeBell) {
        if (QWidget *bell = view.makeBell(header))
            row->addWidget(bell);
    }
    auto *account = new QToolButton(header);
    account->setObjectName(u"accountMenuButton"_s);
    account->setToolTip(u"Account & settings"_s);
    account->setAutoRaise(true);
    account->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
    connect(account, &QToolButton::clicked, this, [account, show = view.showAccountMenu] {
        if (show)
            show(account);
    });
    row->addWidget(account);
    m_account = account;
    column->addWidget(header);

    column->addWidget(divider(this));

    for (int i = firstIndex; i < view.destinations.size(); ++i) {
        const BackofficeDestination &destination = view.destinations[i];
        auto *item = new QToolButton(this);
        item->setObjectName(u"moreRow_"_s + QString::number(i));
        item->setText(destination.label);
        item->setIcon(lineIcon(destination.icon, colors.onSurfaceVariant));
        item->setIconSize(QSize(22, 22));
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->setAutoRaise(true);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        item->setMinimumHeight(48);
        item->setCursor(Qt::PointingHandCursor);
        connect(item, &QToolButton::clicked, this, [this, i] { Q_EMIT destinationChosen(i); });
        column->addWidget(item);
        m_rows.append(item);
    }
}

} // namespace kelvra

#include "moc_backoffice_more_sheet.cpp"
