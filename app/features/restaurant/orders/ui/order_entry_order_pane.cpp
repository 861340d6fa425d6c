#include "features/restaurant/orders/ui/order_entry_order_pane.h"

#include "features/restaurant/orders/state/order_check_documents.h"
#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/orders/ui/order_lines_column.h"
#include "features/restaurant/orders/ui/restaurant_customer_row.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrderPaneCompactHeight = 800;
constexpr double kOrderPaneFooterShare = 0.6;

QCoro::Task<> orderPaneDone()
{
    co_return;
}

QScrollArea *orderPaneScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

QIcon orderPaneIcon(LineIcon icon)
{
    const ColorScheme &colors = appliedTheme().colors();
    return lineIcon(icon, colors.primary, colors.outline);
}

QString orderPaneItemCount(std::int64_t count)
{
    return QString::number(count) + u" item"_s + (count == 1 ? QString() : u"s"_s);
}

// A group's title chip, its item count and the course actions. Kept while its group shows:
// a save only changes the count and which actions it offers.
class OrderPaneCourseHeader : public QWidget {
public:
    OrderPaneCourseHeader(const OrderEntryLineGroup &group, TableOrderScreen &screen,
                          QWidget *parent)
        : QWidget(parent)
        , m_screen(screen)
        , m_courseId(group.courseId)
    {
        const ColorScheme &colors = appliedTheme().colors();
        setObjectName(u"orderCourseHeader"_s);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(0, 8, 0, 2);
        m_row->setSpacing(8);
        QLabel *title = styledPlainLabel(group.title, u"labelMedium"_s, this);
        title->setObjectName(u"orderCourseTitle"_s);
        title->setStyleSheet(
            u"font-weight: bold; border-radius: 8px; padding: 2px 8px; "
            "background-color: %1; color: %2;"_s.arg(colors.secondaryContainer.name(),
                                                     colors.onSecondaryContainer.name()));
        m_row->addWidget(title);
        m_count = styledPlainLabel(QString(), u"bodySmall"_s, this);
        m_row->addWidget(m_count);
        m_row->addStretch(1);
        follow(group);
    }

    void follow(const OrderEntryLineGroup &group)
    {
        m_count->setText(orderPaneItemCount(group.itemCount));
        const TableOrderExtensions &extensions = m_screen.extensions();
        const bool hold = group.canHold && m_courseId && extensions.holdCourse;
        const bool fire = group.canFire && m_courseId && extensions.fireCourse;
        if (hold && !m_hold) {
            m_hold = new QToolButton(this);
            m_hold->setObjectName(u"orderHoldCourse"_s);
            m_hold->setToolTip(u"Hold course"_s);
            m_hold->setIcon(orderPaneIcon(LineIcon::pause));
            QObject::connect(m_hold, &QToolButton::clicked, this,
                             [&screen = m_screen, id = *m_courseId] {
                                 if (screen.extensions().holdCourse)
                                     screen.extensions().holdCourse(screen, id);
                             });
            // Before the fire button, as the actions always stand.
            m_row->insertWidget(m_row->count() - (m_fire ? 1 : 0), m_hold);
        }
        if (fire && !m_fire) {
            m_fire =
                makeButton(ButtonKind::text, orderPaneIcon(LineIcon::kitchen), u"Fire"_s, this);
            m_fire->setObjectName(u"orderFireCourse"_s);
            QObject::connect(m_fire, &QPushButton::clicked, this,
                             [&screen = m_screen, id = *m_courseId] {
                                 if (screen.extensions().fireCourse)
                                     screen.extensions().fireCourse(screen, id);
                             });
            m_row->addWidget(m_fire);
        }
        if (m_hold)
            m_hold->setVisible(hold);
        if (m_fire)
            m_fire->setVisible(fire);
    }

private:
    TableOrderScreen &m_screen;
    std::optional<QString> m_courseId;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_hold = nullptr;
    QPushButton *m_fire = nullptr;
};

} // namespace

OrderEntryOrderPane::OrderEntryOrderPane(TableOrderScreen &screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
{
    setObjectName(u"orderEntryOrderPane"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
}

OrderEntryOrderPane::~OrderEntryOrderPane()
{
    // The column outlives this part of the pane while the widgets go.
    if (m_linesHost)
        m_linesHost->setOnPlaced({});
}

bool OrderEntryOrderPane::compactFor(int height, double textScale)
{
    return height < kOrderPaneCompactHeight * std::max(1.0, textScale);
}

void OrderEntryOrderPane::setWide(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    rebuild(true);
}

void OrderEntryOrderPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = compactFor(height(), QFontInfo(font()).pixelSize() / 14.0);
    if (compact != m_compact) {
        m_compact = compact;
        rebuild(true);
    } else if (m_body) {
        // The footer keeps to its share of the height.
        if (QWidget *footer = m_body->findChild<QWidget *>(u"orderFooter"_s))
            footer->setMaximumHeight(int(height() * kOrderPaneFooterShare));
    }
}

bool OrderEntryOrderPane::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_linesHost || (m_linesScroll && watched == m_linesScroll->viewport()))
            queueCatchUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderEntryOrderPane::queueCatchUp()
{
    if (m_catchUpQueued)
        return;
    m_catchUpQueued = true;
    // After the change that led here has settled, ahead of the paint it asks for.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_catchUpQueued = false;
            catchUpRowsInSight();
        },
        Qt::QueuedConnection);
}

void OrderEntryOrderPane::catchUpRowsInSight()
{
    OrderLinesColumn *host = m_linesHost;
    if (!host || !host->isVisible())
        return;
    const QRect shown = OrderItemRow::sightOf(host).shown;
    if (shown.isEmpty())
        return;
    for (const QPointer<OrderItemRow> &row : std::as_const(m_rows)) {
        if (row && row->isBehind() && row->geometry().intersects(shown))
            row->catchUp();
    }
}

QStringList OrderEntryOrderPane::groupTitles() const
{
    return m_groupTitles;
}

QList<OrderItemRow *> OrderEntryOrderPane::rows() const
{
    QList<OrderItemRow *> out;
    for (const QPointer<OrderItemRow> &row : m_rows) {
        if (row)
            out.append(row);
    }
    return out;
}

QList<QPair<QString, QString>> OrderEntryOrderPane::totals() const
{
    return m_totals;
}

void OrderEntryOrderPane::rebuild(bool force)
{
    {
        const OrderEntryState &state = m_screen.state();
        // A load shows its progress over the pane: the parts stay as they were, so the same
        // order read again keeps its rows and its lines' rows follow what changed.
        if (!force && m_body && state.showsProgress())
            return;
        Shown shown{state.orderState(),
                    state.draftItems(),
                    state.errorText(),
                    state.sendingDraft(),
                    state.serviceDetails().has_value(),
                    state.isAddingItem(),
                    state.payAfterSend()};
        if (!force && m_body && m_shown == shown) {
            // The customer row follows the draft customer and contact, which the build
            // does not compare.
            if (m_customerRow)
                m_customerRow->refresh();
            return;
        }
        m_shown = std::move(shown);
    }
    if (force || !m_body || !m_linesHost) {
        m_header = nullptr;
        m_headerButton = nullptr;
        m_error = nullptr;
        m_retry = nullptr;
        m_dismiss = nullptr;
        m_send = nullptr;
        m_draftHint = nullptr;
        m_print = nullptr;
        m_pay = nullptr;
        m_totals.clear();
        m_totalAmounts.clear();
        m_totalsScroll = nullptr;
        m_checkParts.clear();
        buildBody();
        return;
    }
    const HeaderShown header = headerShown();
    if (m_headerShown != header) {
        m_header = nullptr;
        m_headerButton = nullptr;
        replacePart(m_headerPart,
                    header.shows ? buildHeader(m_headerPart->parentWidget()) : nullptr);
        m_headerShown = header;
    }
    if (m_customerRow)
        m_customerRow->refresh();
    const BannerShown banner = bannerShown();
    if (m_bannerShown != banner) {
        m_error = nullptr;
        m_retry = nullptr;
        m_dismiss = nullptr;
        replacePart(m_bannerPart, buildErrorBanner(m_bannerPart->parentWidget()));
        m_bannerShown = banner;
    }
    updateLines();
    const FooterShown footer = footerShown();
    if (m_footerShown == footer) {
        updateFooter();
        followTotalsHeight();
        return;
    }
    m_send = nullptr;
    m_draftHint = nullptr;
    m_print = nullptr;
    m_pay = nullptr;
    m_totals.clear();
    m_totalAmounts.clear();
    m_totalsScroll = nullptr;
    m_checkParts.clear();
    replacePart(m_footerPart, buildFooterPart(m_body));
    m_footerShown = footer;
}

OrderEntryOrderPane::HeaderShown OrderEntryOrderPane::headerShown() const
{
    const OrderEntryState &state = m_screen.state();
    HeaderShown shown;
    shown.hasOrder = state.order().has_value();
    shown.shows = m_wide || !shown.hasOrder;
    shown.usesTable = state.usesTable();
    shown.offersDetails = state.offersServiceDetails();
    shown.hasDetails = state.serviceDetails().has_value();
    shown.sendingDraft = state.sendingDraft();
    return shown;
}

OrderEntryOrderPane::BannerShown OrderEntryOrderPane::bannerShown() const
{
    const OrderEntryState &state = m_screen.state();
    BannerShown shown;
    shown.text = state.errorText();
    if (shown.text) {
        shown.canRetry = state.canRetrySend();
        shown.saving = state.orderState().isSaving;
    }
    return shown;
}

OrderEntryOrderPane::FooterShown OrderEntryOrderPane::footerShown() const
{
    OrderEntryState &state = m_screen.state();
    FooterShown shown;
    const CurrentOrderState orderState = state.orderState();
    if (orderState.order) {
        shown.kind = FooterShown::Kind::order;
        const OrderEntryFooter facts =
            orderEntryFooter(*orderState.order, state.currency(), orderState.isSaving);
        for (const OrderEntryTotalRow &total : facts.rows)
            shown.rowLabels.append(total.label);
        for (const OrderEntryTotalRow &paid : facts.paymentRows)
            shown.rowLabels.append(paid.label);
        const TableOrderExtensions &hooks = m_screen.extensions();
        for (const OrderSplitCheckRow &check :
             orderSplitCheckRows(orderState.checks, state.currency(), orderState.isSaving)) {
            shown.checks.append(check.checkId + u'|' + check.title);
        }
        // Which hooks are set decides which buttons are made.
        shown.checks.append(
            QString::number(int(bool(hooks.printSplitCheck)) | int(bool(hooks.paySplitCheck)) << 1 |
                            int(bool(hooks.printCheck)) << 2 | int(bool(hooks.pay)) << 3));
        const double scale = QFontInfo(font()).pixelSize() / 14.0;
        shown.stack = width() < 400 && 14.0 * scale > 20;
    } else if (state.showsServiceDraft()) {
        shown.kind = FooterShown::Kind::draft;
    }
    return shown;
}

void OrderEntryOrderPane::followTotalsHeight()
{
    if (m_totalsScroll && m_totalsScroll->widget()) {
        m_totalsScroll->setMinimumHeight(std::min(m_totalsScroll->widget()->sizeHint().height(),
                                                  int(std::max(1, height()) * 0.3)));
    }
}

void OrderEntryOrderPane::updateFooter()
{
    OrderEntryState &state = m_screen.state();
    const CurrentOrderState orderState = state.orderState();
    m_totals.clear();
    if (orderState.order) {
        const OrderEntryFooter facts =
            orderEntryFooter(*orderState.order, state.currency(), orderState.isSaving);
        // The labels as built: the rows, the total, then what was paid and is due.
        QList<OrderEntryTotalRow> figures = facts.rows;
        figures.append({u"Total"_s, facts.total});
        figures += facts.paymentRows;
        for (qsizetype i = 0; i < figures.size() && i < m_totalAmounts.size(); ++i) {
            m_totalAmounts.at(i)->setText(figures.at(i).amount);
            m_totals.append({figures.at(i).label, figures.at(i).amount});
        }
        const QList<OrderSplitCheckRow> checks =
            orderSplitCheckRows(orderState.checks, state.currency(), orderState.isSaving);
        for (qsizetype i = 0; i < checks.size() && i < m_checkParts.size(); ++i) {
            const CheckParts &parts = m_checkParts.at(i);
            parts.amount->setText(checks.at(i).amount);
            if (parts.print)
                parts.print->setEnabled(!orderState.isSaving);
            if (parts.pay)
                parts.pay->setEnabled(checks.at(i).payable);
        }
        if (m_send) {
            m_send->setText(withoutMnemonic(facts.sendLabel));
            m_send->setEnabled(facts.sendEnabled);
        }
        if (m_print)
            m_print->setEnabled(facts.printEnabled);
        if (m_pay)
            m_pay->setEnabled(facts.payEnabled && orderState.checks.isEmpty());
        return;
    }
    if (!state.showsServiceDraft())
        return;
    const ServiceDraftFooter facts = state.serviceDraftFooter();
    if (!m_totalAmounts.isEmpty())
        m_totalAmounts.first()->setText(facts.subtotal);
    m_totals.append({u"Items subtotal"_s, facts.subtotal});
    if (m_draftHint)
        m_draftHint->setText(facts.hint);
    if (m_send) {
        if (m_send->property("payIcon").toBool() != facts.payIcon) {
            m_send->setIcon(lineIcon(facts.payIcon ? LineIcon::pointOfSale : LineIcon::send,
                                     appliedTheme().colors().onPrimary));
            m_send->setProperty("payIcon", facts.payIcon);
        }
        m_send->setText(withoutMnemonic(facts.sendLabel));
        m_send->setEnabled(facts.sendEnabled);
    }
}

namespace {

// Holds a part's place in its layout while the part does not show; hidden, it takes no room.
QWidget *orderPanePlaceholder(QWidget *parent)
{
    auto *placeholder = new QWidget(parent);
    placeholder->setObjectName(u"orderPanePlaceholder"_s);
    placeholder->setVisible(false);
    return placeholder;
}

} // namespace

void OrderEntryOrderPane::replacePart(QPointer<QWidget> &part, QWidget *next)
{
    QWidget *old = part;
    QWidget *parent = old->parentWidget();
    if (!next)
        next = orderPanePlaceholder(parent);
    if (QLayout *layout = parent->layout())
        delete layout->replaceWidget(old, next);
    if (next->objectName() != u"orderPanePlaceholder"_s)
        next->show();
    // The old part may hold the button whose click led here: it goes after its event.
    old->hide();
    old->deleteLater();
    part = next;
}

void OrderEntryOrderPane::buildBody()
{
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_lineParts.clear();
    m_rows.clear();
    m_groupTitles.clear();
    m_groups.clear();
    m_headers.clear();
    m_linesShown.reset();

    const OrderEntryState &state = m_screen.state();
    const std::optional<RestaurantOrderModel> order = state.order();

    auto *body = new QWidget(this);
    body->setObjectName(u"orderPaneBody"_s);
    m_body = body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto part = [](QWidget *built, QWidget *parent) {
        return built ? built : orderPanePlaceholder(parent);
    };
    if (m_compact) {
        auto *all = new QWidget;
        auto *inner = new QVBoxLayout(all);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        m_headerPart = part((m_wide || !order) ? buildHeader(all) : nullptr, all);
        inner->addWidget(m_headerPart);
        m_customerRow = new RestaurantCustomerRow(m_screen, all);
        inner->addWidget(m_customerRow);
        m_bannerPart = part(buildErrorBanner(all), all);
        inner->addWidget(m_bannerPart);
        m_linesHost = new OrderLinesColumn(all);
        inner->addWidget(m_linesHost);
        inner->addStretch(1);
        m_linesScroll = orderPaneScroll(all, body);
        column->addWidget(m_linesScroll, 1);
    } else {
        m_headerPart = part((m_wide || !order) ? buildHeader(body) : nullptr, body);
        column->addWidget(m_headerPart);
        m_customerRow = new RestaurantCustomerRow(m_screen, body);
        column->addWidget(m_customerRow);
        m_bannerPart = part(buildErrorBanner(body), body);
        column->addWidget(m_bannerPart);
        auto *lines = new QWidget;
        auto *linesColumn = new QVBoxLayout(lines);
        linesColumn->setContentsMargins(0, 0, 0, 0);
        m_linesHost = new OrderLinesColumn(lines);
        linesColumn->addWidget(m_linesHost);
        linesColumn->addStretch(1);
        m_linesScroll = orderPaneScroll(lines, body);
        column->addWidget(m_linesScroll, 1);
    }
    m_linesHost->setOnPlaced([this] { queueCatchUp(); });
    connect(m_linesScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &OrderEntryOrderPane::queueCatchUp);
    m_linesHost->installEventFilter(this);
    m_linesScroll->viewport()->installEventFilter(this);
    updateLines();
    // The totals and the actions stay under the check, however long it grows.
    m_footerPart = part(buildFooterPart(body), body);
    m_headerShown = headerShown();
    m_bannerShown = bannerShown();
    m_footerShown = footerShown();
    column->addWidget(m_footerPart);
    m_root->addWidget(body);
    body->show();
}

QWidget *OrderEntryOrderPane::buildFooterPart(QWidget *body)
{
    const OrderEntryState &state = m_screen.state();
    if (state.order()) {
        QWidget *footer = buildFooter(body);
        footer->setMaximumHeight(int(std::max(1, height()) * kOrderPaneFooterShare));
        return footer;
    }
    if (state.showsServiceDraft())
        return buildServiceDraftFooter(body);
    return nullptr;
}

QWidget *OrderEntryOrderPane::buildHeader(QWidget *parent)
{
    const OrderEntryState &state = m_screen.state();
    auto *header = new QWidget(parent);
    header->setObjectName(u"orderPaneHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 8);
    m_header = styledPlainLabel(u"Current Order"_s, u"titleMedium"_s, header);
    m_header->setStyleSheet(u"font-weight: bold;"_s);
    row->addWidget(m_header);
    row->addStretch(1);
    if (state.order())
        return header;
    if (state.usesTable()) {
        m_headerButton =
            makeButton(ButtonKind::text, orderPaneIcon(LineIcon::plus), u"New Order"_s, header);
        m_headerButton->setObjectName(u"orderNewOrder"_s);
        connect(m_headerButton, &QPushButton::clicked, this, [this] {
            if (m_screen.state().usesTable() && !m_screen.state().order())
                Q_EMIT newOrderRequested();
        });
        row->addWidget(m_headerButton);
    } else if (state.offersServiceDetails()) {
        m_headerButton =
            makeButton(ButtonKind::text, orderPaneIcon(LineIcon::edit),
                       state.serviceDetails() ? u"Edit details"_s : u"Order details"_s, header);
        m_headerButton->setObjectName(u"orderServiceDetails"_s);
        m_headerButton->setEnabled(!state.sendingDraft());
        connect(m_headerButton, &QPushButton::clicked, this,
                [this] { m_screen.editServiceOrderDetails(); });
        row->addWidget(m_headerButton);
    }
    return header;
}

QWidget *OrderEntryOrderPane::buildErrorBanner(QWidget *parent)
{
    const OrderEntryState &state = m_screen.state();
    const std::optional<QString> text = state.errorText();
    if (!text)
        return nullptr;
    const ColorScheme &colors = appliedTheme().colors();
    auto *banner = new QFrame(parent);
    banner->setObjectName(u"orderErrorBanner"_s);
    QColor tint = colors.error;
    tint.setAlphaF(0.12);
    banner->setStyleSheet(u"#orderErrorBanner { background-color: %1; border-radius: 8px; }"_s.arg(
        tint.name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(banner);
    column->setContentsMargins(12, 8, 12, 8);
    m_error = styledPlainLabel(*text, u"bodyMedium"_s, banner);
    m_error->setObjectName(u"orderErrorText"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    column->addWidget(m_error);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    if (state.canRetrySend()) {
        m_retry =
            makeButton(ButtonKind::text, orderPaneIcon(LineIcon::refresh), u"Retry Send"_s, banner);
        m_retry->setObjectName(u"orderRetrySend"_s);
        m_retry->setEnabled(!state.orderState().isSaving);
        connect(m_retry, &QPushButton::clicked, this, [this] { Q_EMIT sendRequested(); });
        actions->addWidget(m_retry);
    }
    m_dismiss = makeButton(ButtonKind::text, u"Dismiss"_s, banner);
    m_dismiss->setObjectName(u"orderDismissError"_s);
    connect(m_dismiss, &QPushButton::clicked, this, [this] { m_screen.state().dismissError(); });
    actions->addWidget(m_dismiss);
    column->addLayout(actions);
    auto *wrap = new QWidget(parent);
    auto *margins = new QVBoxLayout(wrap);
    margins->setContentsMargins(12, 4, 12, 4);
    margins->addWidget(banner);
    return wrap;
}

QWidget *OrderEntryOrderPane::buildEmpty(QWidget *parent)
{
    const OrderEntryState &state = m_screen.state();
    const ColorScheme &colors = appliedTheme().colors();
    auto *empty = new QWidget(parent);
    empty->setObjectName(u"orderEmpty"_s);
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    auto *icon = new QLabel(empty);
    icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.outline, 64, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = styledPlainLabel(u"No items yet"_s, u"titleMedium"_s, empty);
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel *hint = styledPlainLabel(u"Select items from the menu to add"_s, u"bodySmall"_s, empty);
    hint->setStyleSheet(u"color: %1;"_s.arg(colors.onSurfaceVariant.name()));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    if (!state.usesTable() && state.offersServiceDetails()) {
        QPushButton *details = makeButton(ButtonKind::filled, orderPaneIcon(LineIcon::edit),
                                          u"Add customer / details (optional now)"_s, empty);
        details->setObjectName(u"orderEmptyDetails"_s);
        connect(details, &QPushButton::clicked, this,
                [this] { m_screen.editServiceOrderDetails(); });
        column->addWidget(details, 0, Qt::AlignHCenter);
    }
    m_empty = empty;
    return empty;
}

void OrderEntryOrderPane::updateLines()
{
    OrderEntryState &state = m_screen.state();
    const CurrentOrderState orderState = state.orderState();
    const std::optional<RestaurantOrderModel> &order = orderState.order;
    const QString currency = state.currency();
    OrderLinesColumn *host = m_linesHost;

    enum class Kind { empty, drafts, lines } kind = Kind::empty;
    if (!order) {
        if (!state.draftItems().isEmpty())
            kind = Kind::drafts;
    } else if (!order->items().isEmpty()) {
        kind = Kind::lines;
    }
    const bool saving = orderState.isSaving;
    const bool canModify = order && order->canModify();
    const bool drafts = kind == Kind::drafts;
    // The draft's rows switch off while it sends, the order's while it saves.
    const bool editingDisabled = drafts ? state.sendingDraft() : saving || !canModify;
    const bool itemActions = bool(m_screen.extensions().itemActions);
    // A group's course actions wait while the order saves.
    const auto shownGroup = [saving](OrderEntryLineGroup group) {
        if (saving) {
            group.canHold = false;
            group.canFire = false;
        }
        return group;
    };

    // The same list of lines, only the save starting or ending: no line's row changes, only
    // whether its editing waits and which course actions show. A long check's every add
    // passes here twice.
    if (kind != Kind::empty && m_linesShown && m_linesShown->drafts == drafts &&
        m_linesShown->currency == currency && m_linesShown->canModify == canModify &&
        m_linesShown->itemActions == itemActions) {
        const QList<RestaurantOrderItemModel> &lines = drafts ? state.draftItems() : order->items();
        const bool sameLines = lines.size() == m_linesShown->lines.size() &&
                               lines.constData() == m_linesShown->lines.constData();
        const bool partsStand = std::all_of(m_rows.cbegin(), m_rows.cend(),
                                            [](const auto &row) { return bool(row); }) &&
                                std::all_of(m_headers.cbegin(), m_headers.cend(),
                                            [](const auto &header) { return bool(header); });
        if (sameLines && partsStand) {
            for (qsizetype i = 0; i < m_headers.size(); ++i)
                static_cast<OrderPaneCourseHeader *>(m_headers[i].data())
                    ->follow(shownGroup(m_groups[i]));
            const OrderItemRow::Sight sight = OrderItemRow::sightOf(host);
            for (const QPointer<OrderItemRow> &row : std::as_const(m_rows))
                row->setEditingDisabled(editingDisabled, sight);
            return;
        }
    }

    m_empty = nullptr;
    m_rows.clear();
    m_groupTitles.clear();
    m_groups.clear();
    m_headers.clear();
    m_linesShown.reset();
    QList<QWidget *> wanted;
    QHash<QString, QPointer<QWidget>> shown;
    const auto show = [&](QString key, QWidget *widget) {
        // Two parts showing the same never share a key: each stays tracked.
        while (shown.contains(key))
            key += u'#';
        shown.insert(key, widget);
        wanted.append(widget);
    };
    // A line's row stays while the line shows: an unchanged one as it is, a changed one
    // following it in place; only a change of its details or actions takes a new row.
    const OrderItemRow::Sight sight = OrderItemRow::sightOf(host);
    const auto keptRow =
        [&](const QString &key, const RestaurantOrderItemModel &line, bool actions,
            const std::function<OrderItemRow::Callbacks()> &callbacks) -> OrderItemRow * {
        const auto found = m_lineParts.constFind(key);
        if (found == m_lineParts.constEnd())
            return nullptr;
        auto *row = qobject_cast<OrderItemRow *>(found->data());
        if (!row || row->currency() != currency || row->hasActions() != actions)
            return nullptr;
        // Out of view, it shows the line once it comes into view.
        if (row->item() != line && !row->follow(line, callbacks(), sight))
            return nullptr;
        m_lineParts.remove(key);
        row->setEditingDisabled(editingDisabled, sight);
        return row;
    };

    if (kind == Kind::drafts) {
        // Held on the device: every change is the draft's own, no backend call.
        for (const RestaurantOrderItemModel &line : state.draftItems()) {
            const QString id = line.id();
            const QString key = u"draft|"_s + id;
            const auto callbacks = [this, id] {
                OrderItemRow::Callbacks made;
                made.onQuantityChanged = [this, id](std::int64_t quantity) {
                    m_screen.state().setDraftQuantity(id, quantity);
                };
                made.onRemove = [this, id] {
                    m_screen.state().removeDraftLine(id);
                    return orderPaneDone();
                };
                return made;
            };
            OrderItemRow *row = keptRow(key, line, false, callbacks);
            if (!row) {
                row = new OrderItemRow(line, currency, callbacks(), editingDisabled, host);
                row->setObjectName(u"orderDraftRow_"_s + id);
            }
            m_rows.append(row);
            show(key, row);
        }
    } else if (kind == Kind::lines) {
        // Made as if no save ran; the save only holds the course actions back.
        m_groups = orderEntryLineGroups(*order, false);
        for (const OrderEntryLineGroup &group : std::as_const(m_groups)) {
            m_groupTitles.append(group.title);
            const QString groupKey =
                u"group|%1|%2"_s.arg(group.title, group.courseId.value_or(QString()));
            auto *header = dynamic_cast<OrderPaneCourseHeader *>(m_lineParts.take(groupKey).data());
            if (header)
                header->follow(shownGroup(group));
            else
                header = new OrderPaneCourseHeader(shownGroup(group), m_screen, host);
            m_headers.append(header);
            show(groupKey, header);
            for (const RestaurantOrderItemModel &line : group.lines) {
                const QString id = line.id();
                const QString key = u"line|"_s + id;
                const bool voided = line.status() == OrderItemStatus::voided ||
                                    line.status() == OrderItemStatus::cancelled;
                const bool actions = canModify && !voided && itemActions;
                const auto callbacks = [this, id, line, actions] {
                    OrderItemRow::Callbacks made;
                    made.onQuantityChanged = [this, id](std::int64_t quantity) {
                        m_screen.state().updateItemQuantity(id, quantity);
                    };
                    // Not a coroutine itself: the row and this closure may go while the
                    // removal runs.
                    made.onRemove = [state = &m_screen.state(), id] {
                        return state->removeItem(id);
                    };
                    if (actions) {
                        made.onActions = [this, line] {
                            if (m_screen.extensions().itemActions)
                                m_screen.extensions().itemActions(m_screen, line);
                        };
                    }
                    return made;
                };
                OrderItemRow *row = keptRow(key, line, actions, callbacks);
                if (!row) {
                    row = new OrderItemRow(line, currency, callbacks(), editingDisabled, host);
                    row->setObjectName(u"orderItemRow_"_s + id);
                }
                m_rows.append(row);
                show(key, row);
            }
        }
    }
    if (kind == Kind::empty)
        show(u"empty"_s, buildEmpty(host));
    else
        m_linesShown = LinesShown{drafts ? state.draftItems() : order->items(), drafts, currency,
                                  canModify, itemActions};

    // What no longer shows goes after the event that led here (it may be its button's).
    for (const QPointer<QWidget> &gone : std::as_const(m_lineParts)) {
        if (!gone)
            continue;
        gone->hide();
        gone->deleteLater();
    }
    m_lineParts = std::move(shown);

    host->setObjectName(kind == Kind::lines    ? u"orderLines"_s
                        : kind == Kind::drafts ? u"orderDraftLines"_s
                                               : u"orderEmptyLines"_s);
    host->setMargins(kind == Kind::empty ? QMargins() : QMargins(12, 8, 12, 8));
    // The draft's rows keep the style's spacing.
    host->setSpacing(kind == Kind::lines ? 4 : kind == Kind::drafts ? -1 : 0);
    // Into the state's order: only the parts below a change move.
    host->setParts(wanted);
}

QWidget *OrderEntryOrderPane::buildFooter(QWidget *parent)
{
    OrderEntryState &state = m_screen.state();
    const CurrentOrderState orderState = state.orderState();
    auto *footer = new QFrame(parent);
    footer->setObjectName(u"orderFooter"_s);
    const ColorScheme &colors = appliedTheme().colors();
    footer->setStyleSheet(
        u"#orderFooter { border-top: 1px solid %1; }"_s.arg(colors.outlineVariant.name()));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(6);
    const RestaurantOrderModel &order = *orderState.order;
    const OrderEntryFooter facts = orderEntryFooter(order, state.currency(), orderState.isSaving);

    auto *rows = new QWidget;
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(2);
    for (const OrderEntryTotalRow &total : facts.rows) {
        auto *line = new QHBoxLayout;
        line->addWidget(styledPlainLabel(total.label, u"bodyMedium"_s, rows));
        line->addStretch(1);
        QLabel *amount = styledPlainLabel(total.amount, u"bodyMedium"_s, rows);
        line->addWidget(amount);
        m_totalAmounts.append(amount);
        rowsColumn->addLayout(line);
        m_totals.append({total.label, total.amount});
    }
    // Scrolls only once the rows outgrow the footer's share of a short pane.
    QScrollArea *scroll = orderPaneScroll(rows, footer);
    m_totalsScroll = scroll;
    followTotalsHeight();
    column->addWidget(scroll, 1);
    auto *divider = new QFrame(footer);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *totalRow = new QHBoxLayout;
    QLabel *totalLabel = styledPlainLabel(u"Total"_s, u"titleMedium"_s, footer);
    totalLabel->setStyleSheet(u"font-weight: bold;"_s);
    QLabel *totalAmount = styledPlainLabel(facts.total, u"titleMedium"_s, footer);
    totalAmount->setObjectName(u"orderTotal"_s);
    totalAmount->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(colors.primary.name()));
    totalRow->addWidget(totalLabel);
    totalRow->addStretch(1);
    totalRow->addWidget(totalAmount);
    column->addLayout(totalRow);
    m_totals.append({u"Total"_s, facts.total});
    m_totalAmounts.append(totalAmount);
    for (const OrderEntryTotalRow &paid : facts.paymentRows) {
        auto *line = new QHBoxLayout;
        line->addWidget(styledPlainLabel(paid.label, u"bodyMedium"_s, footer));
        line->addStretch(1);
        QLabel *amount = styledPlainLabel(paid.amount, u"bodyMedium"_s, footer);
        line->addWidget(amount);
        m_totalAmounts.append(amount);
        column->addLayout(line);
        m_totals.append({paid.label, paid.amount});
    }

    // A split order is paid check by check: each check's row prints and pays it.
    const TableOrderExtensions &hooks = m_screen.extensions();
    for (const OrderSplitCheckRow &check :
         orderSplitCheckRows(orderState.checks, state.currency(), orderState.isSaving)) {
        auto *row = new QWidget(footer);
        row->setObjectName(u"orderSplitCheck"_s);
        row->setProperty("checkId", check.checkId);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(styledPlainLabel(check.title, u"bodyMedium"_s, row));
        line->addStretch(1);
        QLabel *amount = styledPlainLabel(check.amount, u"bodyMedium"_s, row);
        amount->setObjectName(u"orderSplitCheckAmount"_s);
        line->addWidget(amount);
        CheckParts parts;
        parts.amount = amount;
        const QString checkId = check.checkId;
        if (hooks.printSplitCheck) {
            QPushButton *print =
                makeButton(ButtonKind::text, orderPaneIcon(LineIcon::print), u"Print"_s, row);
            print->setObjectName(u"orderSplitCheckPrint"_s);
            print->setEnabled(!orderState.isSaving);
            parts.print = print;
            connect(print, &QPushButton::clicked, this, [this, checkId] {
                if (m_screen.extensions().printSplitCheck)
                    m_screen.extensions().printSplitCheck(m_screen, checkId);
            });
            line->addWidget(print);
        }
        if (hooks.paySplitCheck) {
            QPushButton *pay =
                makeButton(ButtonKind::text, orderPaneIcon(LineIcon::payments), u"Pay"_s, row);
            pay->setObjectName(u"orderSplitCheckPay"_s);
            pay->setEnabled(check.payable);
            parts.pay = pay;
            connect(pay, &QPushButton::clicked, this, [this, checkId] {
                if (m_screen.extensions().paySplitCheck)
                    m_screen.extensions().paySplitCheck(m_screen, checkId);
            });
            line->addWidget(pay);
        }
        column->addWidget(row);
        m_checkParts.append(parts);
    }

    m_send = makeButton(ButtonKind::filled, lineIcon(LineIcon::send, colors.onPrimary),
                        facts.sendLabel, footer);
    m_send->setObjectName(u"orderSend"_s);
    m_send->setMinimumHeight(48);
    m_send->setEnabled(facts.sendEnabled);
    connect(m_send, &QPushButton::clicked, this, [this] { Q_EMIT sendRequested(); });
    column->addWidget(m_send);

    const TableOrderExtensions &extensions = m_screen.extensions();
    if (extensions.printCheck || extensions.pay) {
        const double scale = QFontInfo(font()).pixelSize() / 14.0;
        const bool stack = width() < 400 && 14.0 * scale > 20;
        QBoxLayout *pair = stack ? static_cast<QBoxLayout *>(new QVBoxLayout)
                                 : static_cast<QBoxLayout *>(new QHBoxLayout);
        if (extensions.printCheck) {
            m_print = makeButton(ButtonKind::outlined, orderPaneIcon(LineIcon::print),
                                 u"Print Check"_s, footer);
            m_print->setObjectName(u"orderPrintCheck"_s);
            m_print->setMinimumHeight(48);
            m_print->setEnabled(facts.printEnabled);
            connect(m_print, &QPushButton::clicked, this, [this] {
                if (m_screen.extensions().printCheck)
                    m_screen.extensions().printCheck(m_screen);
            });
            pair->addWidget(m_print, 1);
        }
        if (extensions.pay) {
            m_pay = makeButton(ButtonKind::outlined, orderPaneIcon(LineIcon::payments), u"Pay"_s,
                               footer);
            m_pay->setObjectName(u"orderPay"_s);
            m_pay->setMinimumHeight(48);
            // Split checks are paid one by one from their rows.
            m_pay->setEnabled(facts.payEnabled && orderState.checks.isEmpty());
            connect(m_pay, &QPushButton::clicked, this, [this] {
                if (m_screen.extensions().pay)
                    m_screen.extensions().pay(m_screen);
            });
            pair->addWidget(m_pay, 1);
        }
        column->addLayout(pair);
    }
    return footer;
}

QWidget *OrderEntryOrderPane::buildServiceDraftFooter(QWidget *parent)
{
    const OrderEntryState &state = m_screen.state();
    const ServiceDraftFooter facts = state.serviceDraftFooter();
    const ColorScheme &colors = appliedTheme().colors();
    auto *footer = new QFrame(parent);
    footer->setObjectName(u"orderDraftFooter"_s);
    footer->setStyleSheet(
        u"#orderDraftFooter { background-color: %1; border-top: 1px solid %2; }"_s.arg(
            colors.surface.name(), colors.outlineVariant.name()));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(6);

    auto *subtotal = new QHBoxLayout;
    subtotal->addWidget(styledPlainLabel(u"Items subtotal"_s, u"bodyMedium"_s, footer));
    subtotal->addStretch(1);
    QLabel *amount = styledPlainLabel(facts.subtotal, u"bodyMedium"_s, footer);
    amount->setObjectName(u"orderDraftSubtotal"_s);
    subtotal->addWidget(amount);
    column->addLayout(subtotal);
    m_totals.append({u"Items subtotal"_s, facts.subtotal});
    m_totalAmounts.append(amount);

    m_draftHint = styledPlainLabel(facts.hint, u"bodySmall"_s, footer);
    m_draftHint->setObjectName(u"orderDraftHint"_s);
    m_draftHint->setWordWrap(true);
    m_draftHint->setStyleSheet(u"color: %1;"_s.arg(colors.onSurfaceVariant.name()));
    column->addWidget(m_draftHint);

    m_send = makeButton(
        ButtonKind::filled,
        lineIcon(facts.payIcon ? LineIcon::pointOfSale : LineIcon::send, colors.onPrimary),
        facts.sendLabel, footer);
    m_send->setObjectName(u"orderDraftSend"_s);
    m_send->setMinimumHeight(48);
    m_send->setEnabled(facts.sendEnabled);
    // The icon in words: a pixmap is hard to compare.
    m_send->setProperty("payIcon", facts.payIcon);
    connect(m_send, &QPushButton::clicked, this, [this] { m_screen.sendServiceDraft(); });
    column->addWidget(m_send);
    return footer;
}

} // namespace kelvra

#include "moc_order_entry_order_pane.cpp"
