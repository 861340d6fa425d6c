#include "features/restaurant/shell/ui/restaurant_home_page.h"

#include "features/restaurant/common/ui/restaurant_home_parts.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/chrome.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The restaurant till's own account button.
constexpr int kRestaurantAvatarRadius = 14;

} // namespace

RestaurantHomePage::RestaurantHomePage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"restaurantHomePage"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(u"restaurantHomeBar"_s);
    bar->setProperty("appBar", true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 12, 8);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    m_store = plainLabel(QString(), bar);
    m_store->setObjectName(u"restaurantHomeStore"_s);
    m_store->setProperty("textStyle", u"titleMedium"_s);
    names->addWidget(m_store);
    m_staff = plainLabel(QString(), bar);
    m_staff->setObjectName(u"restaurantHomeStaff"_s);
    m_staff->setProperty("textStyle", u"bodySmall"_s);
    m_staff->setProperty("muted", true);
    names->addWidget(m_staff);
    row->addLayout(names, 1);
    AccountMenuButtonOptions options;
    options.avatarRadius = kRestaurantAvatarRadius;
    options.tooltip = u"Account and store"_s;
    const RestaurantHomeParts &parts = restaurantHomeParts();
    if (parts.addOfflineMenuEntry)
        parts.addOfflineMenuEntry(options.menu, container, this);
    m_account = chrome::accountMenuButton(container, std::move(options), bar);
    row->addWidget(m_account);
    column->addWidget(bar);
    if (parts.offlineBanner) {
        m_offlineBanner = parts.offlineBanner(container, this);
        column->addWidget(m_offlineBanner);
    }

    auto *divider = new QFrame(this);
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::NoFrame);
    column->addWidget(divider);
    column->addStretch(1);

    m_session =
        container.listen(sessionContextProvider,
                         [this](const AuthState *, const AuthState &next) { present(next); });
    present(container.read(sessionContextProvider));
}

RestaurantHomePage::~RestaurantHomePage()
{
    m_session.close();
}

void RestaurantHomePage::present(const AuthState &session)
{
    const auto &store = session.selectedStore();
    m_store->setText(store ? store->name() : u"No Store"_s);
    const auto &staff = session.staff();
    m_staff->setText(staff ? staff->name() : QString());
    m_staff->setVisible(staff.has_value());
}

} // namespace kelvra

#include "moc_restaurant_home_page.cpp"
