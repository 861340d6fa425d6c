#include "features/orders/ui/assign_customer_dialog.h"

#include "features/orders/ui/order_sheet_parts.h"

#include "features/orders/state/order_fulfillment_actions.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QPixmap assignCustomerAvatar(const QString &letter, qreal ratio)
{
    const ColorScheme &colors = appliedTheme().colors();
    const int size = 32;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primaryContainer);
    painter.drawEllipse(QRectF(0, 0, size, size));
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colors.onPrimaryContainer);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    return pixmap;
}

QWidget *assignCustomerRow(const CustomerModel &customer, bool selected, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QWidget(parent);
    row->setObjectName(u"assignCustomerRow"_s);
    row->setProperty("selected", selected);
    if (selected) {
        QColor tint = colors.primary;
        tint.setAlphaF(0.14);
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(
            u"QWidget#assignCustomerRow { background: %1; border-radius: 6px; }"_s.arg(
                tint.name(QColor::HexArgb)));
    }
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(10);
    auto *avatar = new QLabel(row);
    avatar->setObjectName(u"customerAvatar"_s);
    avatar->setPixmap(
        assignCustomerAvatar(customerAvatarLetter(customer), row->devicePixelRatioF()));
    avatar->setAccessibleName(customerAvatarLetter(customer));
    layout->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *name = plainLabel(customer.displayName(), row);
    name->setObjectName(u"customerName"_s);
    name->setProperty("textStyle", u"bodyMedium"_s);
    texts->addWidget(name);
    const QString contact = customerContactLine(customer);
    if (!contact.isEmpty()) {
        QLabel *subtitle = plainLabel(contact, row);
        subtitle->setObjectName(u"customerContact"_s);
        subtitle->setProperty("textStyle", u"bodySmall"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
    }
    layout->addLayout(texts, 1);
    if (selected) {
        auto *check = new QLabel(row);
        check->setObjectName(u"customerSelectedMark"_s);
        check->setPixmap(lineIconPixmap(LineIcon::checkCircle, colors.primary, 20,
                                        row->devicePixelRatioF(), LineIconForm::filled));
        layout->addWidget(check);
    }
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

AssignCustomerDialog::AssignCustomerDialog(ProviderContainer &container, const OrderModel &order,
                                           bool loyaltyEnabled, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_loyaltyEnabled(loyaltyEnabled)
    , m_searchState(container)
{
    const QString heading = order.customerId() ? u"Change customer"_s : u"Assign customer"_s;
    setObjectName(u"assignCustomerDialog"_s);
    setWindowTitle(heading);
    setMinimumWidth(480);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    QLabel *title = plainLabel(heading, this);
    title->setObjectName(u"assignCustomerTitle"_s);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);
    m_current = plainLabel(u"Current: "_s + assignCustomerCurrentName(order), this);
    m_current->setObjectName(u"currentCustomer"_s);
    m_current->setProperty("textStyle", u"bodySmall"_s);
    m_current->setProperty("muted", true);
    layout->addWidget(m_current);

    QLabel *caption = plainLabel(u"Search customer"_s, this);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"customerSearchField"_s);
    m_search->setPlaceholderText(u"Name, email, or phone"_s);
    m_search->setAccessibleName(u"Search customer"_s);
    m_search->setMaxLength(200);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_searchButton = makeButton(ButtonKind::filled, u"Search"_s, this);
    m_searchButton->setObjectName(u"customerSearchButton"_s);
    m_searchButton->setAutoDefault(false);
    m_searchButton->setMinimumWidth(96);
    auto *ringLayout = new QHBoxLayout(m_searchButton);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_searchRing = new ProgressRing(16, 2.0, colors.onSurfaceVariant, m_searchButton);
    m_searchRing->setObjectName(u"customerSearchBusy"_s);
    ringLayout->addWidget(m_searchRing, 0, Qt::AlignCenter);
    m_searchRing->hide();
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);

    m_resultArea = new QStackedWidget(this);
    m_resultArea->setObjectName(u"customerResults"_s);
    m_resultArea->setFixedHeight(240);
    auto *emptyBox = new QFrame(m_resultArea);
    emptyBox->setObjectName(u"customerResultsEmpty"_s);
    emptyBox->setProperty("card", true);
    auto *emptyLayout = new QVBoxLayout(emptyBox);
    m_empty = plainLabel(u"Search to select a customer."_s, emptyBox);
    m_empty->setObjectName(u"customerResultsEmptyText"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_empty);
    m_resultArea->addWidget(emptyBox);
    m_list = new QListWidget(m_resultArea);
    m_list->setObjectName(u"customerResultList"_s);
    // The chosen row draws its own selected look.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setSpacing(0);
    m_resultArea->addWidget(m_list);
    layout->addWidget(m_resultArea);

    m_syncContact = new QCheckBox(u"Update order contact details from customer"_s, this);
    m_syncContact->setObjectName(u"syncContactBox"_s);
    m_syncContact->setChecked(true);
    layout->addWidget(m_syncContact);
    if (m_loyaltyEnabled) {
        m_awardLoyalty = new QCheckBox(u"Award loyalty points for this order"_s, this);
        m_awardLoyalty->setObjectName(u"awardLoyaltyBox"_s);
        m_awardLoyalty->setChecked(false);
        layout->addWidget(m_awardLoyalty);
    }

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, layout, u"Save"_s, u"saveButton"_s);
    m_cancel = buttons.cancel;
    m_save = buttons.confirm;
    connect(m_save, &QPushButton::clicked, this, &AssignCustomerDialog::submit);
    connect(m_searchButton, &QPushButton::clicked, this, &AssignCustomerDialog::runSearch);
    // Enter may start a search while one runs; the latest one's answer is kept.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_searchState.search(m_search->text(), true); });
    m_searchState.onResults = [this] { rebuildResults(); };
    m_searchState.onBusy = [this] { refresh(); };
    m_searchState.onFailure = [this](const QString &text) { SnackBar::show(this, text); };
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QVariant index = item->data(Qt::UserRole);
        if (index.isValid())
            selectResult(index.toInt());
    });
    rebuildResults();
    refresh();
}

AssignCustomerDialog::~AssignCustomerDialog()
{
    m_searchState.onResults = nullptr;
    m_searchState.onBusy = nullptr;
    m_searchState.onFailure = nullptr;
}

void AssignCustomerDialog::runSearch()
{
    m_searchState.search(m_search->text(), false);
}

void AssignCustomerDialog::selectResult(int index)
{
    m_searchState.select(index);
}

void AssignCustomerDialog::submit()
{
    const std::optional<CustomerModel> &picked = m_searchState.selected();
    if (!picked || m_submitting)
        return;
    m_submitting = true;
    refresh();
    AssignCustomerResult result;
    result.customerId = picked->id();
    result.syncContactFromCustomer = m_syncContact->isChecked();
    result.awardLoyalty = m_loyaltyEnabled && m_awardLoyalty && m_awardLoyalty->isChecked();
    m_choice = result;
    accept();
}

void AssignCustomerDialog::rebuildResults()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    int selectedRow = -1;
    const QList<CustomerModel> &results = m_searchState.results();
    const std::optional<CustomerModel> &picked = m_searchState.selected();
    for (qsizetype index = 0; index < results.size(); ++index) {
        const CustomerModel &customer = results.at(index);
        const bool selected = picked && picked->id() == customer.id();
        if (selected)
            selectedRow = m_list->count();
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, static_cast<int>(index));
        QWidget *row = assignCustomerRow(customer, selected, m_list);
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        if (index + 1 < results.size()) {
            auto *divider = new QListWidgetItem(m_list);
            divider->setFlags(Qt::NoItemFlags);
            divider->setSizeHint(QSize(1, 1));
            auto *line = new QFrame(m_list);
            line->setProperty("divider", true);
            line->setFixedHeight(1);
            m_list->setItemWidget(divider, line);
        }
    }
    if (selectedRow >= 0)
        m_list->scrollToItem(m_list->item(selectedRow));
    m_resultArea->setCurrentIndex(results.isEmpty() ? 0 : 1);
}

void AssignCustomerDialog::refresh()
{
    const bool searching = isSearching();
    m_searchButton->setEnabled(!searching);
    m_searchButton->setText(searching ? QString() : u"Search"_s);
    m_searchRing->setVisible(searching);
    m_cancel->setEnabled(!m_submitting);
    m_save->setEnabled(m_searchState.selected().has_value() && !m_submitting);
}

QCoro::Task<std::optional<AssignCustomerResult>> askAssignCustomer(QWidget *parent,
                                                                   ProviderContainer &container,
                                                                   OrderModel order,
                                                                   bool loyaltyEnabled)
{
    QPointer<AssignCustomerDialog> dialog =
        new AssignCustomerDialog(container, order, loyaltyEnabled, parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<AssignCustomerResult> choice;
    if (dialog) {
        if (result == QDialog::Accepted)
            choice = dialog->choice();
        dialog->deleteLater();
    }
    co_return choice;
}

QCoro::Task<std::optional<OrderModel>>
assignOrderCustomer(QWidget *anchor, ProviderContainer &container, OrderModel order)
{
    QPointer<QWidget> host = anchor ? anchor->window() : nullptr;
    const auto actions = container.read(orderFulfillmentActionsProvider);
    auto checking = actions->loyaltyAppliesOnAssign(order);
    const bool loyaltyEnabled = co_await std::move(checking);
    if (!host)
        co_return std::nullopt;
    auto asking = askAssignCustomer(host, container, order, loyaltyEnabled);
    const std::optional<AssignCustomerResult> choice = co_await std::move(asking);
    if (!choice || !host)
        co_return std::nullopt;
    const QString label = order.customerId() ? u"Change customer"_s : u"Assign customer"_s;
    try {
        auto sending = actions->assignCustomer(order.id(), *choice);
        OrderModel updated = co_await std::move(sending);
        if (host)
            SnackBar::show(host, label + u" succeeded"_s);
        co_return updated;
    } catch (...) {
        if (host)
            SnackBar::show(host, label + u" failed: "_s + describe(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_assign_customer_dialog.cpp"
