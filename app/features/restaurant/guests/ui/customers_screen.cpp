#include "features/restaurant/guests/ui/customers_screen.h"

#include "data/api/uncertain_outcome.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/customers_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/iso_date_time.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/held_dialog.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kWide = 900;
constexpr int kListWidth = 380;
constexpr int kShownRows = 20;

// A figure in its shortest form: 35, 12.5.
QString shortest(double value)
{
    return QString::number(value, 'g', 15);
}

QString nameOf(const RestaurantCustomerRecord &customer)
{
    return customer.name.isEmpty() ? u"Unnamed"_s : customer.name;
}

QStringList contactOf(const RestaurantCustomerRecord &customer)
{
    QStringList parts;
    for (const QString &part : {customer.phone, customer.email})
        if (!part.isEmpty())
            parts << part;
    return parts;
}

QLabel *avatar(bool vip, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *mark = new QLabel(parent);
    mark->setFixedSize(40, 40);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(
        lineIcon(vip ? LineIcon::star : LineIcon::person, vip ? colors.tertiary : colors.primary)
            .pixmap(24, 24));
    return mark;
}

// A customer row: the avatar, the name and its contact line, and the points chip from 600 px.
class CustomersRowDelegate final : public QStyledItemDelegate {
public:
    explicit CustomersRowDelegate(QListView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 68);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ColorScheme &colors = appliedTheme().colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        if (index.data(RestaurantCustomersListModel::selectedRole).toBool())
            painter->fillRect(row, colors.primaryContainer);
        const bool vip = index.data(RestaurantCustomersListModel::vipRole).toBool();
        const QRect mark(row.left() + 12, row.center().y() - 20, 40, 40);
        QColor wash = vip ? colors.tertiary : colors.primary;
        wash.setAlphaF(0.15);
        painter->setPen(Qt::NoPen);
        painter->setBrush(wash);
        painter->drawEllipse(mark);
        paintLineIcon(*painter, QRectF(mark).adjusted(9, 9, -9, -9),
                      vip ? LineIcon::star : LineIcon::person,
                      vip ? colors.tertiary : colors.primary);
        const double points = index.data(RestaurantCustomersListModel::pointsRole).toDouble();
        const bool chip = points > 0 && m_view->window()->width() >= 600;
        QString subtitle = index.data(RestaurantCustomersListModel::subtitleRole).toString();
        if (points > 0 && !chip)
            subtitle = (subtitle.isEmpty() ? QString() : subtitle + u" • "_s) + shortest(points) +
                       u" pts"_s;
        int right = row.right() - 12;
        QFont small = option.font;
        small.setPixelSize(12);
        if (chip) {
            const QString text = shortest(points) + u" pts"_s;
            const int width = QFontMetrics(small).horizontalAdvance(text) + 16;
            const QRect box(right - width, row.center().y() - 12, width, 24);
            painter->setBrush(colors.secondaryContainer);
            painter->drawRoundedRect(box, 12, 12);
            painter->setPen(colors.onSecondaryContainer);
            painter->setFont(small);
            painter->drawText(box, Qt::AlignCenter, text);
            right = box.left() - 8;
        }
        const QRect texts(mark.right() + 12, row.top() + 10, right - mark.right() - 12,
                          row.height() - 20);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(colors.onSurface);
        const QFontMetrics boldMetrics(bold);
        painter->drawText(texts.adjusted(0, 0, 0, -texts.height() / 2),
                          Qt::AlignLeft | Qt::AlignBottom,
                          boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                 Qt::ElideRight, texts.width()));
        painter->setFont(small);
        painter->setPen(colors.onSurfaceVariant);
        painter->drawText(texts.adjusted(0, texts.height() / 2 + 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, texts.width()));
        painter->setPen(colors.outlineVariant);
        painter->drawLine(row.bottomLeft(), row.bottomRight());
        painter->restore();
    }

private:
    QListView *m_view;
};

QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    return styledPlainLabel(text, u"titleMedium"_s, parent);
}

QWidget *historyRow(LineIcon icon, const QString &title, const QString &subtitle,
                    const QString &trailing, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(u"customerHistoryRow"_s);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *glyph = new QLabel(line);
    glyph->setPixmap(lineIcon(icon, appliedTheme().colors().onSurfaceVariant).pixmap(20, 20));
    layout->addWidget(glyph);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(title, line));
    QLabel *sub = styledPlainLabel(subtitle, u"bodySmall"_s, line);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    if (!trailing.isEmpty()) {
        QLabel *end = styledPlainLabel(trailing, u"titleSmall"_s, line);
        layout->addWidget(end);
    }
    return line;
}

QLineEdit *dialogField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QLabel *problemLabel(const QString &name, QWidget *parent)
{
    QLabel *problem = plainLabel(QString(), parent);
    problem->setObjectName(name);
    QPalette palette = problem->palette();
    palette.setColor(QPalette::WindowText, appliedTheme().colors().error);
    problem->setPalette(palette);
    problem->hide();
    return problem;
}

QHBoxLayout *dialogButtons(QDialog *dialog, const QString &confirmLabel, QPushButton **confirm)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    *confirm = makeButton(ButtonKind::filled, confirmLabel, dialog);
    buttons->addWidget(*confirm);
    return buttons;
}

} // namespace

void RestaurantCustomersListModel::setCustomers(QList<RestaurantCustomerRecord> customers,
                                                QString selectedId)
{
    beginResetModel();
    m_customers = std::move(customers);
    m_selectedId = std::move(selectedId);
    endResetModel();
}

int RestaurantCustomersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_customers.size());
}

QVariant RestaurantCustomersListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_customers.size())
        return {};
    const RestaurantCustomerRecord &customer = m_customers.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return nameOf(customer);
    case subtitleRole:
        return contactOf(customer).join(u" • "_s);
    case pointsRole:
        return customer.points;
    case vipRole:
        return customer.vip;
    case selectedRole:
        return customer.id && *customer.id == m_selectedId && !m_selectedId.isEmpty();
    case idRole:
        return customer.id.value_or(QString());
    default:
        return {};
    }
}

CustomerPointsDialog::CustomerPointsDialog(bool redeem, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"customerPointsDialog"_s);
    const QString title = redeem ? u"Redeem Points"_s : u"Add Points"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_points = dialogField(u"customerPointsField"_s, this);
    m_points->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this));
    m_points->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addRow(u"Points"_s, m_points);
    m_problem = problemLabel(u"customerPointsProblem"_s, this);
    form->addRow(QString(), m_problem);
    m_reason = dialogField(u"customerPointsReason"_s, this);
    form->addRow(redeem ? u"Reward / Reason"_s : u"Reason"_s, m_reason);
    column->addLayout(form);
    column->addLayout(dialogButtons(this, redeem ? u"Redeem"_s : u"Add"_s, &m_confirm));
    m_confirm->setObjectName(u"customerPointsConfirm"_s);
    connect(m_confirm, &QPushButton::clicked, this, [this] { check(); });
    m_points->setFocus();
}

int CustomerPointsDialog::points() const
{
    bool read = false;
    const int value = m_points->text().trimmed().toInt(&read);
    return read ? value : 0;
}

std::optional<QString> CustomerPointsDialog::reason() const
{
    const QString text = m_reason->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void CustomerPointsDialog::check()
{
    if (points() < 1) {
        m_problem->setText(u"Enter a valid amount"_s);
        m_problem->show();
        return;
    }
    accept();
}

CustomerEditDialog::CustomerEditDialog(const std::optional<RestaurantCustomerRecord> &customer,
                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"customerEditDialog"_s);
    const QString title = customer ? u"Edit Customer"_s : u"Add Customer"_s;
    setWindowTitle(title);
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_name = dialogField(u"customerNameField"_s, this);
    form->addRow(u"Name"_s, m_name);
    m_problem = problemLabel(u"customerNameProblem"_s, this);
    form->addRow(QString(), m_problem);
    m_phone = dialogField(u"customerPhoneField"_s, this);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addRow(u"Phone"_s, m_phone);
    m_email = dialogField(u"customerEmailField"_s, this);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addRow(u"Email"_s, m_email);
    m_notes = dialogField(u"customerNotesField"_s, this);
    form->addRow(u"Notes"_s, m_notes);
    column->addLayout(form);
    column->addLayout(dialogButtons(this, customer ? u"Save"_s : u"Create"_s, &m_confirm));
    m_confirm->setObjectName(u"customerEditConfirm"_s);
    connect(m_confirm, &QPushButton::clicked, this, [this] { check(); });
    if (customer) {
        m_name->setText(customer->name);
        m_phone->setText(customer->phone);
        m_email->setText(customer->email);
        m_notes->setText(customer->notes);
    }
    m_name->setFocus();
}

void CustomerEditDialog::check()
{
    if (m_name->text().trimmed().isEmpty()) {
        m_problem->setText(u"Required"_s);
        m_problem->show();
        return;
    }
    accept();
}

CustomersScreen::CustomersScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"CustomersScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"customersAppBar"_s);
    m_back = bar->addButton({u"customersBack"_s, LineIcon::arrowBack, u"Back to customers"_s});
    connect(m_back, &QToolButton::clicked, this, [this] {
        m_showDetail = false;
        layoutPanes();
    });
    m_title = bar->addTitle(u"Customers"_s);
    bar->addStretch(1);
    m_refresh = addRefreshButton(bar, u"customersRefresh"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"customers load"_s); });
    m_refreshRing = addRefreshRing(m_refresh, u"customersRefreshRing"_s);
    column->addWidget(bar);

    m_error = new RestaurantErrorBand(u"customers"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);

    auto *panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    m_listPane = new QWidget(this);
    m_listPane->setObjectName(u"customersListPane"_s);
    auto *listColumn = new QVBoxLayout(m_listPane);
    listColumn->setContentsMargins(12, 12, 12, 0);
    m_search = new QLineEdit(m_listPane);
    m_search->setObjectName(u"customersSearch"_s);
    m_search->setPlaceholderText(u"Search by name, phone, email…"_s);
    const ColorScheme &colors = appliedTheme().colors();
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    QAction *clear = m_search->addAction(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                         QLineEdit::TrailingPosition);
    clear->setObjectName(u"customersSearchClear"_s);
    clear->setVisible(false);
    connect(m_search, &QLineEdit::textChanged, clear,
            [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    connect(clear, &QAction::triggered, this, [this] {
        m_search->clear();
        m_tasks.start(holder()->load(QString()), u"customers search"_s);
    });
    // Typing alone never searches: Enter does, with the text as typed.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(holder()->load(m_search->text()), u"customers search"_s); });
    listColumn->addWidget(m_search);
    m_listBody = new QStackedWidget(m_listPane);
    m_listBody->addWidget(makeLoadingPage(m_listBody));
    m_list = new QListView(m_listBody);
    m_list->setObjectName(u"customersList"_s);
    m_model = new RestaurantCustomersListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CustomersRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setContentsMargins(0, 0, 0, 72); // room for the floating button
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    m_listBody->addWidget(m_list);
    QLabel *none = styledPlainLabel(u"No customers found"_s, u"bodyLarge"_s, m_listBody);
    none->setObjectName(u"customersNone"_s);
    none->setAlignment(Qt::AlignCenter);
    m_listBody->addWidget(none);
    listColumn->addWidget(m_listBody, 1);
    panes->addWidget(m_listPane);

    m_divider = new QFrame(this);
    m_divider->setObjectName(u"customersDivider"_s);
    static_cast<QFrame *>(m_divider)->setFrameShape(QFrame::VLine);
    panes->addWidget(m_divider);

    m_detail = new QWidget(this);
    m_detail->setObjectName(u"customersDetail"_s);
    auto *detailColumn = new QVBoxLayout(m_detail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    m_detailBody = new QStackedWidget(m_detail);
    m_detailBody->addWidget(makeLoadingPage(m_detailBody));
    auto *nobody = new QWidget(m_detailBody);
    auto *nobodyLayout = new QVBoxLayout(nobody);
    nobodyLayout->addStretch(1);
    auto *outline = new QLabel(nobody);
    outline->setPixmap(lineIcon(LineIcon::person, colors.onSurfaceVariant).pixmap(64, 64));
    outline->setAlignment(Qt::AlignCenter);
    nobodyLayout->addWidget(outline);
    QLabel *selectText = styledPlainLabel(u"Select a customer"_s, u"bodyLarge"_s, nobody);
    selectText->setObjectName(u"customersSelect"_s);
    selectText->setAlignment(Qt::AlignCenter);
    nobodyLayout->addWidget(selectText);
    nobodyLayout->addStretch(1);
    m_detailBody->addWidget(nobody);
    auto *scroll = new QScrollArea(m_detailBody);
    scroll->setObjectName(u"customersDetailScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailBody->addWidget(scroll);
    detailColumn->addWidget(m_detailBody);
    panes->addWidget(m_detail, 1);
    column->addLayout(panes, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addStretch(1);
    m_add = makeButton(ButtonKind::filled, lineIcon(LineIcon::personAdd, colors.onPrimary),
                       u"Add Customer"_s, this);
    m_add->setObjectName(u"customersAdd"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { openCustomerDialog(std::nullopt); });
    bottom->addWidget(m_add);
    column->addLayout(bottom);

    m_state = m_container.listen(
        customersProvider, [this](const CustomersState *, const CustomersState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"customers load"_s); });
}

CustomersScreen::~CustomersScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<CustomersNotifier> CustomersScreen::holder() const
{
    return m_container.notifier(customersProvider);
}

bool CustomersScreen::wide() const
{
    return width() >= kWide;
}

void CustomersScreen::chooseRow(int row)
{
    const QString id = m_model->index(row).data(RestaurantCustomersListModel::idRole).toString();
    m_showDetail = true;
    layoutPanes();
    m_tasks.start(holder()->select(id), u"customers select"_s);
}

QPushButton *CustomersScreen::action(const QString &label) const
{
    for (QPushButton *button : m_actions)
        if (button && button->text() == label)
            return button;
    return nullptr;
}

void CustomersScreen::layoutPanes()
{
    const bool sideBySide = wide();
    m_listPane->setFixedWidth(sideBySide ? kListWidth : QWIDGETSIZE_MAX);
    if (!sideBySide)
        m_listPane->setMinimumWidth(0);
    m_listPane->setVisible(sideBySide || !m_showDetail);
    m_divider->setVisible(sideBySide);
    m_detail->setVisible(sideBySide || m_showDetail);
    const bool detailAlone = !sideBySide && m_showDetail;
    m_back->setVisible(detailAlone);
    m_title->setText(detailAlone ? u"Customer details"_s : u"Customers"_s);
    m_add->setVisible(sideBySide || !m_showDetail);
    m_list->viewport()->update();
}

void CustomersScreen::present()
{
    const CustomersState state = m_container.read(customersProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_error->showError(state.error);
    const QString selectedId = state.selected ? state.selected->id.value_or(QString()) : QString();
    m_model->setCustomers(state.customers, selectedId);
    m_listBody->setCurrentIndex(state.customers.isEmpty() ? (state.isLoading ? 0 : 2) : 1);
    if (state.isLoadingDetail)
        m_detailBody->setCurrentIndex(0);
    else if (!state.selected)
        m_detailBody->setCurrentIndex(1);
    else
        showDetailContent();
    layoutPanes();
}

void CustomersScreen::showDetailContent()
{
    const CustomersState state = m_container.read(customersProvider);
    const RestaurantCustomerRecord &customer = *state.selected;
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    content->setObjectName(u"customersDetailContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *header = new QFrame(content);
    header->setObjectName(u"customerHeader"_s);
    header->setProperty("card", true);
    auto *headerColumn = new QVBoxLayout(header);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(avatar(customer.vip, header));
    QLabel *name = styledPlainLabel(nameOf(customer), u"titleLarge"_s, header);
    name->setObjectName(u"customerName"_s);
    nameRow->addWidget(name);
    if (customer.vip) {
        auto *vip = makeButton(ButtonKind::outlined, lineIcon(LineIcon::star, colors.tertiary),
                               u"VIP"_s, header);
        vip->setObjectName(u"customerVipChip"_s);
        vip->setEnabled(false);
        nameRow->addWidget(vip);
    }
    nameRow->addStretch(1);
    headerColumn->addLayout(nameRow);
    for (const QString &line : contactOf(customer))
        headerColumn->addWidget(plainLabel(line, header));
    auto *figures = new QHBoxLayout;
    const std::pair<QString, QString> shown[] = {
        {u"Points"_s, shortest(customer.points)},
        {u"Visits"_s, shortest(customer.visits)},
        {u"Spent"_s, formatAmountCents(customer.spentCents)}};
    for (const auto &[label, value] : shown) {
        auto *figure = new QVBoxLayout;
        figure->addWidget(styledPlainLabel(label, u"labelSmall"_s, header));
        QLabel *number = styledPlainLabel(value, u"titleMedium"_s, header);
        number->setObjectName(u"customerFigure"_s + label);
        figure->addWidget(number);
        figures->addLayout(figure);
    }
    figures->addStretch(1);
    headerColumn->addLayout(figures);
    column->addWidget(header);

    // A customer the server sent without an id has nothing to act on.
    const QString id = customer.id.value_or(QString());
    auto *actionRow = new QWidget(content);
    actionRow->setObjectName(u"customerActions"_s);
    // The buttons wrap onto further lines on a narrow pane.
    auto *actions = new WrappingItemLayout(actionRow, 8);
    m_actions.clear();
    const auto addAction = [&](const QString &label, LineIcon icon, ButtonKind kind,
                               std::function<void()> act) {
        QPushButton *button = makeButton(kind, lineIcon(icon, colors.primary), label, actionRow);
        button->setObjectName(u"customerAction"_s);
        button->setEnabled(!id.isEmpty());
        connect(button, &QPushButton::clicked, this, std::move(act));
        actions->addWidget(button);
        m_actions.append(button);
    };
    addAction(u"Edit"_s, LineIcon::edit, ButtonKind::outlined,
              [this, customer] { openCustomerDialog(customer); });
    addAction(u"Add Points"_s, LineIcon::plus, ButtonKind::outlined, [this] { openPoints(false); });
    addAction(u"Redeem Points"_s, LineIcon::giftCard, ButtonKind::outlined,
              [this] { openPoints(true); });
    addAction(customer.vip ? u"Remove VIP"_s : u"Mark VIP"_s, LineIcon::star, ButtonKind::outlined,
              [this, id] { m_tasks.start(holder()->toggleVip(id), u"customers vip"_s); });
    addAction(u"Delete"_s, LineIcon::bin, ButtonKind::outlined, [this] { confirmDelete(); });
    column->addWidget(actionRow);

    column->addWidget(sectionHeading(
        u"Recent Orders ("_s + QString::number(state.selectedOrders.size()) + u")"_s, content));
    if (state.selectedOrders.isEmpty())
        column->addWidget(plainLabel(u"No orders yet"_s, content));
    for (const RestaurantCustomerOrder &order : state.selectedOrders.mid(0, kShownRows)) {
        QStringList subtitle{order.status};
        if (!order.createdAt.isEmpty())
            subtitle << formatMomentText(order.createdAt);
        column->addWidget(historyRow(LineIcon::longReceipt, u"Order "_s + order.number,
                                     subtitle.join(u" • "_s), formatAmountCents(order.totalCents),
                                     content));
    }
    column->addWidget(sectionHeading(
        u"Reservations ("_s + QString::number(state.selectedReservations.size()) + u")"_s,
        content));
    if (state.selectedReservations.isEmpty())
        column->addWidget(plainLabel(u"No reservations"_s, content));
    for (const RestaurantCustomerReservation &reservation :
         state.selectedReservations.mid(0, kShownRows)) {
        QStringList subtitle{reservation.status};
        if (!reservation.time.isEmpty())
            subtitle << formatMomentText(reservation.time);
        column->addWidget(historyRow(LineIcon::restaurantTable,
                                     u"Party of "_s + QString::number(reservation.partySize),
                                     subtitle.join(u" • "_s), QString(), content));
    }
    column->addStretch(1);
    auto *scroll = static_cast<QScrollArea *>(m_detailBody->widget(2));
    if (QWidget *old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
    m_detailBody->setCurrentIndex(2);
}

void CustomersScreen::openCustomerDialog(std::optional<RestaurantCustomerRecord> customer)
{
    const auto editing = [](QPointer<CustomersScreen> screen,
                            std::optional<RestaurantCustomerRecord> customer) -> QCoro::Task<> {
        HeldDialog dialog(new CustomerEditDialog(customer, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        const CustomerFields fields = CustomersNotifier::fieldsFrom(
            dialog->nameField()->text(), dialog->phoneField()->text(), dialog->emailField()->text(),
            dialog->notesField()->text());
        const std::shared_ptr<CustomersNotifier> held = screen->holder();
        const bool saved = customer
                               ? co_await held->update(customer->id.value_or(QString()), fields)
                               : co_await held->create(fields);
        if (saved && screen)
            SnackBar::show(screen, customer ? u"Customer updated"_s : u"Customer created"_s);
    };
    m_tasks.start(editing(QPointer<CustomersScreen>(this), std::move(customer)),
                  u"customers edit"_s);
}

void CustomersScreen::openPoints(bool redeem)
{
    const CustomersState state = m_container.read(customersProvider);
    if (!state.selected)
        return;
    const QString id = state.selected->id.value_or(QString());
    const auto entering = [](QPointer<CustomersScreen> screen, QString id,
                             bool redeem) -> QCoro::Task<> {
        HeldDialog dialog(new CustomerPointsDialog(redeem, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        // One key per confirmed entry: a resend of it counts once.
        const QString key = newIdempotencyKey();
        const std::shared_ptr<CustomersNotifier> held = screen->holder();
        const bool done =
            redeem ? co_await held->redeemPoints(id, dialog->points(), dialog->reason(), key)
                   : co_await held->addLoyaltyPoints(id, dialog->points(), dialog->reason(), key);
        if (done && screen)
            SnackBar::show(screen, redeem ? u"Points redeemed"_s : u"Points added"_s);
    };
    m_tasks.start(entering(QPointer<CustomersScreen>(this), id, redeem), u"customers points"_s);
}

void CustomersScreen::confirmDelete()
{
    const CustomersState state = m_container.read(customersProvider);
    if (!state.selected)
        return;
    const QString id = state.selected->id.value_or(QString());
    const auto deleting = [](QPointer<CustomersScreen> screen, QString id) -> QCoro::Task<> {
        const bool sure =
            co_await confirm(screen, u"Delete Customer?"_s,
                             u"This cannot be undone. Historical orders will retain a link."_s,
                             u"Delete"_s, u"Cancel"_s, true);
        if (!sure || !screen)
            co_return;
        const std::shared_ptr<CustomersNotifier> held = screen->holder();
        if (co_await held->remove(id) && screen)
            SnackBar::show(screen, u"Customer deleted"_s);
    };
    m_tasks.start(deleting(QPointer<CustomersScreen>(this), id), u"customers delete"_s);
}

void CustomersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}

void CustomersScreen::keyPressEvent(QKeyEvent *event)
{
    // Back on a narrow detail returns to the list instead of leaving the page.
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && showsDetailAlone()) {
        m_showDetail = false;
        layoutPanes();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_customers_screen.cpp"
