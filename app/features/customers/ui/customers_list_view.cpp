#include "features/customers/ui/customers_list_view.h"

#include "features/customers/state/customer_list_rules.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCustomerTileTagCount = 3;
constexpr int kCustomerCreditIcon = 14;

QColor customerCreditColor(CustomerCreditLevel level)
{
    const ColorScheme &colors = appliedTheme().colors();
    switch (level) {
    case CustomerCreditLevel::overLimit:
        return colors.error;
    case CustomerCreditLevel::nearLimit:
        return QColor::fromRgba(0xFFF57C00);
    case CustomerCreditLevel::normal:
        break;
    }
    return colors.primary;
}

QFont customerCreditFont(QFont font)
{
    // The theme sets sizes in pixels.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * 0.85)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

CustomersListModel::CustomersListModel(QObject *parent)
    : PagedRowsModel(parent)
{}

QVariant CustomersListModel::data(const QModelIndex &index, int role) const
{
    const CustomerModel *row = recordAt(index);
    if (!row)
        return {};
    const CustomerModel &customer = *row;
    if (role == Qt::DisplayRole)
        return customer.displayName();
    if (role == IdRole)
        return customer.id();
    return {};
}

// ---- avatar and credit chip ------------------------------------------------------------------

CustomerInitialsAvatar::CustomerInitialsAvatar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"customerAvatar"_s);
    setFixedSize(40, 40);
}

void CustomerInitialsAvatar::setInitials(const QString &initials)
{
    if (m_initials == initials)
        return;
    m_initials = initials;
    update();
}

void CustomerInitialsAvatar::paintEvent(QPaintEvent *)
{
    // Painted once per look and kept: a scrolling list shows many of them.
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const QString key = u"customerAvatar|%1|%2|%3|%4"_s.arg(m_initials)
                            .arg(colors.primaryContainer.rgba())
                            .arg(colors.onPrimaryContainer.rgba())
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primaryContainer);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(colors.onPrimaryContainer);
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

CustomerCreditChip::CustomerCreditChip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"customerCreditChip"_s);
}

void CustomerCreditChip::setCredit(double used, double limit, const QString &currency)
{
    m_text = customerCreditChipText(used, limit, currency);
    m_color = customerCreditColor(customerCreditLevel(used, limit));
    setToolTip(m_text);
    updateGeometry();
    update();
}

QSize CustomerCreditChip::sizeHint() const
{
    const QFontMetrics metrics(customerCreditFont(font()));
    return {metrics.horizontalAdvance(m_text) + kCustomerCreditIcon + 20,
            std::max(metrics.height(), kCustomerCreditIcon) + 6};
}

void CustomerCreditChip::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QString key = u"customerCreditChip|%1|%2|%3x%4|%5"_s.arg(m_text)
                            .arg(m_color.rgba())
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const int iconTop = (height() - kCustomerCreditIcon) / 2;
        painter.drawPixmap(8, iconTop,
                           lineIconPixmap(LineIcon::wallet, m_color, kCustomerCreditIcon, ratio));
        painter.setPen(m_color);
        painter.setFont(customerCreditFont(font()));
        painter.drawText(
            QRect(12 + kCustomerCreditIcon, 0, width() - kCustomerCreditIcon - 16, height()),
            Qt::AlignVCenter | Qt::AlignLeft, m_text);
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

// ---- row -----------------------------------------------------------------------------------

CustomerListTile::CustomerListTile(const CustomerModel &customer, const QString &currency,
                                   std::function<void()> onTap, QWidget *parent)
    : ListTapRow(true, parent)
{
    setObjectName(u"customerListTile"_s);
    setProperty("card", true);
    setFocusPolicy(Qt::StrongFocus);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_avatar = new CustomerInitialsAvatar(this);
    row->addWidget(m_avatar, 0, Qt::AlignTop);

    auto *main = new QVBoxLayout;
    main->setSpacing(3);
    m_name = new ElidedLabel(QString(), 1, this);
    m_name->setObjectName(u"customerName"_s);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    main->addWidget(m_name);
    m_contact = new ElidedLabel(QString(), 1, this);
    m_contact->setObjectName(u"customerContact"_s);
    m_contact->setProperty("muted", true);
    main->addWidget(m_contact);
    m_tagRow = new QWidget(this);
    auto *tags = new QHBoxLayout(m_tagRow);
    tags->setContentsMargins(0, 2, 0, 0);
    tags->setSpacing(4);
    for (int i = 0; i < kCustomerTileTagCount; ++i) {
        auto *pill = new OrderPill(QString(), QColor(), false, m_tagRow);
        pill->setObjectName(u"customerTag"_s);
        tags->addWidget(pill);
        m_tagPills.append(pill);
    }
    tags->addStretch(1);
    main->addWidget(m_tagRow);
    row->addLayout(main, 1);

    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    m_orders = new QLabel(this);
    m_orders->setObjectName(u"customerOrders"_s);
    m_orders->setTextFormat(Qt::PlainText);
    m_orders->setProperty("muted", true);
    m_orders->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->addWidget(m_orders, 0, Qt::AlignRight);
    m_spent = new QLabel(this);
    m_spent->setObjectName(u"customerSpent"_s);
    m_spent->setTextFormat(Qt::PlainText);
    m_spent->setFont(bold);
    m_spent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->addWidget(m_spent, 0, Qt::AlignRight);
    m_credit = new CustomerCreditChip(this);
    trailing->addWidget(m_credit, 0, Qt::AlignRight);
    m_marketing = new QLabel(this);
    m_marketing->setObjectName(u"customerMarketing"_s);
    m_marketing->setToolTip(u"Accepts marketing"_s);
    trailing->addWidget(m_marketing, 0, Qt::AlignRight);
    trailing->addStretch(1);
    row->addLayout(trailing);
    bind(customer, currency, std::move(onTap));
}

QLabel *CustomerListTile::nameLabel() const
{
    return m_name;
}

QLabel *CustomerListTile::contactLabel() const
{
    return m_contact;
}

void CustomerListTile::bind(const CustomerModel &customer, const QString &currency,
                            std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_avatar->setInitials(customerListInitials(customer));
    m_name->setText(customer.displayName());
    m_name->setToolTip(customer.displayName());

    QStringList contact;
    for (const auto &part : {customer.email(), customer.phone()}) {
        if (part && !part->isEmpty())
            contact << *part;
    }
    m_contact->setText(contact.join(u"  \u00b7  "_s));
    m_contact->setVisible(!contact.isEmpty());

    const QColor tagColor = appliedTheme().colors().onSurfaceVariant;
    m_shownTags.clear();
    for (int i = 0; i < kCustomerTileTagCount; ++i) {
        OrderPill *pill = m_tagPills.at(i);
        if (i < customer.tags().size()) {
            pill->setLook(customer.tags().at(i), tagColor, false);
            pill->setVisible(true);
            pill->updateGeometry();
            m_shownTags.append(pill);
        } else {
            pill->setVisible(false);
        }
    }
    m_tagRow->setVisible(!m_shownTags.isEmpty());

    m_orders->setText(customerOrdersText(customer.ordersCount()));
    const qint64 spent = customer.totalSpentCents().value_or(0);
    m_spent->setVisible(spent > 0);
    m_spent->setText(formatMoneyCents(spent, currency));
    const qint64 limit = customer.creditLimitCents().value_or(0);
    m_credit->setVisible(limit > 0);
    m_credit->setCredit(centsToDouble(customer.creditUsedCents().value_or(0)), centsToDouble(limit),
                        currency);
    m_marketing->setVisible(customer.acceptsMarketing());
    m_marketing->setPixmap(lineIconPixmap(LineIcon::mailCheck, appliedTheme().colors().primary, 16,
                                          devicePixelRatioF()));
    layout()->invalidate();
}

// ---- view ----------------------------------------------------------------------------------

CustomersListView::CustomersListView(CustomersListModel *model, QWidget *parent)
    : PooledListView(model,
                     PooledListOptions{.objectName = u"customersList"_s,
                                       .margin = 12,
                                       .gap = 6,
                                       .ringSize = 18,
                                       .ringWidth = 2.0,
                                       .footerHeight = 40,
                                       .overscan = 96,
                                       .nearEnd = 200,
                                       .estimate = 72,
                                       .footerNeedsRows = true},
                     parent)
    , m_model(model)
    , m_currency(QString::fromLatin1(kDefaultCurrency))
{}

CustomersListView::~CustomersListView() = default;

void CustomersListView::setCurrency(const QString &currency)
{
    if (m_currency == currency)
        return;
    m_currency = currency;
    rebindTiles();
}

void CustomersListView::setOnTap(std::function<void(const CustomerModel &)> onTap)
{
    m_onTap = std::move(onTap);
    rebindTiles();
}

CustomerListTile *CustomersListView::tileAt(int row) const
{
    return static_cast<CustomerListTile *>(tileWidgetAt(row));
}

std::function<void()> CustomersListView::tapFor(const QString &id) const
{
    if (!m_onTap)
        return {};
    return [this, id] {
        for (const CustomerModel &candidate : m_model->customers()) {
            if (candidate.id() == id) {
                m_onTap(candidate);
                return;
            }
        }
    };
}

QWidget *CustomersListView::createTile(int row)
{
    const CustomerModel &customer = m_model->customerAt(row);
    return new CustomerListTile(customer, m_currency, tapFor(customer.id()), column());
}

void CustomersListView::bindTile(QWidget *tile, int row)
{
    const CustomerModel &customer = m_model->customerAt(row);
    static_cast<CustomerListTile *>(tile)->bind(customer, m_currency, tapFor(customer.id()));
}

} // namespace kelvra

#include "moc_customers_list_view.cpp"
