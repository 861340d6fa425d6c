#include "features/register/ui/held_orders_sheet.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QPointer>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kHeldTileHeight = 76;
constexpr double kHeldSheetHeightShare = 0.7;

QString heldOrdersCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    return store && store->currency() ? *store->currency() : QString();
}

// Capitalises the first letter of each word as it is typed.
QString heldCapitalisedWords(const QString &text)
{
    QString out = text;
    bool start = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            start = true;
            continue;
        }
        if (start)
            c = c.toUpper();
        start = false;
    }
    return out;
}

QLabel *heldIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// A busy bar standing in for a spinner: it runs without a timer of ours.
QProgressBar *heldBusyBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    return bar;
}

} // namespace

// ---- hold dialog ----------------------------------------------------------------------------

HoldCartDialog::HoldCartDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_controller(container)
{
    setObjectName(u"holdCartDialog"_s);
    setWindowTitle(u"Hold Order"_s);
    setMinimumWidth(380);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(heldIconLabel(LineIcon::schedule, colors.primary, 24, this));
    auto *title = plainLabel(u"Hold Order"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    m_explanation = plainLabel(m_controller.explanation(), this);
    m_explanation->setObjectName(u"holdCartExplanation"_s);
    m_explanation->setWordWrap(true);
    layout->addWidget(m_explanation);

    layout->addWidget(plainLabel(u"Order Name (optional)"_s, this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"holdCartName"_s);
    m_name->setAccessibleName(u"Order Name (optional)"_s);
    m_name->setPlaceholderText(u"e.g., Table 5, John's order"_s);
    m_name->addAction(lineIcon(LineIcon::note, colors.onSurfaceVariant),
                      QLineEdit::LeadingPosition);
    layout->addWidget(m_name);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString capitalised = heldCapitalisedWords(text);
        if (capitalised == text)
            return;
        const int cursor = m_name->cursorPosition();
        m_name->setText(capitalised);
        m_name->setCursorPosition(cursor);
    });

    m_errorBox = new QFrame(this);
    m_errorBox->setObjectName(u"holdCartErrorBox"_s);
    m_errorBox->setStyleSheet(
        u"#holdCartErrorBox { border: 1px solid %1; border-radius: 8px; }"_s.arg(
            colors.error.name()));
    auto *errorRow = new QHBoxLayout(m_errorBox);
    errorRow->addWidget(heldIconLabel(LineIcon::error, colors.error, 18, m_errorBox));
    m_error = plainLabel(QString(), m_errorBox);
    m_error->setWordWrap(true);
    m_error->setProperty("error", true);
    errorRow->addWidget(m_error, 1);
    m_errorBox->hide();
    layout->addWidget(m_errorBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setAutoDefault(false);
    m_hold = makeButton(ButtonKind::filled, u"Hold Order"_s, this);
    m_hold->setObjectName(u"holdCartHold"_s);
    m_hold->setIcon(lineIcon(LineIcon::save, colors.onPrimary));
    m_hold->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_hold);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_hold, &QPushButton::clicked, this, [this] {
        if (!m_controller.isSaving())
            m_tasks.start(runHold(), u"[POS] hold cart"_s);
    });
    m_controller.onChanged = [this] { refresh(); };
    m_cartSubscription =
        container.listen(cartProvider, [this](const CartState *, const CartState &) { refresh(); });
    m_name->setFocus();
}

HoldCartDialog::~HoldCartDialog()
{
    m_tasks.end();
    m_controller.onChanged = {};
    m_cartSubscription.close();
}

QString HoldCartDialog::errorText() const
{
    return m_errorBox->isHidden() ? QString() : m_error->text();
}

void HoldCartDialog::refresh()
{
    m_explanation->setText(m_controller.explanation());
    const bool saving = m_controller.isSaving();
    m_hold->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_name->setReadOnly(saving);
    m_hold->setText(saving ? u"Saving..."_s : u"Hold Order"_s);
    m_hold->setIcon(saving ? QIcon() : lineIcon(LineIcon::save, appliedTheme().colors().onPrimary));
    m_error->setText(m_controller.error());
    m_errorBox->setVisible(!m_controller.error().isEmpty());
}

void HoldCartDialog::done(int result)
{
    if (result != QDialog::Accepted && m_controller.isSaving())
        return;
    QDialog::done(result);
}

QCoro::Task<> HoldCartDialog::runHold()
{
    QPointer<HoldCartDialog> self(this);
    const bool held = co_await m_controller.hold(m_name->text());
    if (self && held)
        accept();
}

QCoro::Task<bool> showHoldCartDialog(QWidget *parent, ProviderContainer &container)
{
    QPointer<HoldCartDialog> dialog(new HoldCartDialog(container, parent));
    const int outcome = co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
    co_return outcome == QDialog::Accepted;
}

// ---- the list -------------------------------------------------------------------------------

HeldOrdersListModel::HeldOrdersListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void HeldOrdersListModel::setOrders(QList<HeldOrderData> orders, QStringList summaries,
                                    QStringList ages)
{
    beginResetModel();
    m_orders = std::move(orders);
    m_summaries = std::move(summaries);
    m_ages = std::move(ages);
    endResetModel();
}

int HeldOrdersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant HeldOrdersListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_orders.size())
        return {};
    const HeldOrderData &order = m_orders[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return heldOrderTitle(order);
    case SummaryRole:
        return m_summaries.value(index.row());
    case AgeRole:
        return m_ages.value(index.row());
    case QuantityRole:
        return QVariant::fromValue<qlonglong>(order.totalQuantity());
    default:
        return {};
    }
}

HeldOrderTileDelegate::HeldOrderTileDelegate(SwipeToDeleteFilter *swipe, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_swipe(swipe)
{}

QRect HeldOrderTileDelegate::deleteButtonRect(const QRect &tile)
{
    return {tile.right() - 72, tile.center().y() - 16, 32, 32};
}

QSize HeldOrderTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kHeldTileHeight};
}

void HeldOrderTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const ColorScheme &colors = appliedTheme().colors();
    const double offset = m_swipe ? m_swipe->offsetFor(index) : 0.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (offset < 0) {
        SwipeToDeleteFilter::paintSwipeBackground(painter, option.rect, offset);
        const QRect strip(option.rect.right() + 1 + int(offset), option.rect.top(), int(-offset),
                          option.rect.height());
        if (strip.width() > 100) {
            painter->setPen(colors.onError);
            painter->drawText(strip.adjusted(0, 0, -48, 0), Qt::AlignRight | Qt::AlignVCenter,
                              u"Delete"_s);
        }
    }
    const QRect tile = option.rect.translated(int(offset), 0);
    painter->fillRect(tile, colors.surface);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(tile, QColor(colors.onSurface.red(), colors.onSurface.green(),
                                       colors.onSurface.blue(), 12));

    // Leading: the held quantity in a rounded square.
    const QRect square(tile.left() + 16, tile.center().y() - 22, 44, 44);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.primaryContainer);
    painter->drawRoundedRect(square, 10, 10);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(colors.onPrimaryContainer);
    painter->drawText(square, Qt::AlignCenter,
                      index.data(HeldOrdersListModel::QuantityRole).toString());

    // The texts.
    const int textLeft = square.right() + 14;
    const QRect texts(textLeft, tile.top() + 10, deleteButtonRect(tile).left() - 8 - textLeft,
                      tile.height() - 20);
    const QFontMetrics titleMetrics(bold);
    painter->drawText(QRect(texts.left(), texts.top(), texts.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(HeldOrdersListModel::TitleRole).toString(),
                                              Qt::ElideRight, texts.width()));
    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.9);
    painter->setFont(small);
    const QFontMetrics smallMetrics(small);
    painter->setPen(colors.onSurfaceVariant);
    int y = texts.top() + titleMetrics.height() + 2;
    for (const int role :
         {int(HeldOrdersListModel::SummaryRole), int(HeldOrdersListModel::AgeRole)}) {
        painter->drawText(
            QRect(texts.left(), y, texts.width(), smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(index.data(role).toString(), Qt::ElideRight, texts.width()));
        y += smallMetrics.height() + 1;
    }

    // Trailing: the delete button and a chevron.
    paintLineIcon(*painter, QRectF(deleteButtonRect(tile)).adjusted(6, 6, -6, -6), LineIcon::close,
                  colors.error);
    painter->save();
    const QRectF chevron(tile.right() - 34, tile.center().y() - 10, 20, 20);
    painter->translate(chevron.center());
    painter->rotate(180);
    paintLineIcon(*painter, chevron.translated(-chevron.center()), LineIcon::chevronLeft,
                  colors.onSurfaceVariant);
    painter->restore();

    // The thin divider under every tile.
    painter->setPen(colors.outlineVariant);
    painter->drawLine(option.rect.left() + 16, option.rect.bottom(), option.rect.right(),
                      option.rect.bottom());
    painter->restore();
}

bool HeldOrderTileDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && deleteButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Delete"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool HeldOrderTileDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                        const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            deleteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT deleteClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- the sheet ------------------------------------------------------------------------------

HeldOrdersSheet::HeldOrdersSheet(ProviderContainer &container, Clock &clock, QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_controller(container, clock)
    , m_anchor(parent)
    , m_currency(heldOrdersCurrency(container.read(sessionContextProvider)))
{
    setObjectName(u"heldOrdersSheet"_s);
    setWindowTitle(u"Held Orders"_s);
    const ColorScheme &colors = appliedTheme().colors();

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // The sheet draws the drag handle and the rounded top.
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(heldIconLabel(LineIcon::schedule, colors.primary, 24, content));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = plainLabel(u"Held Orders"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    titles->addWidget(title);
    auto *subtitle = plainLabel(u"Tap to recall, swipe to delete"_s, content);
    subtitle->setProperty("muted", true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_refresh = new QToolButton(content);
    m_refresh->setObjectName(u"heldOrdersRefresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    m_refresh->setToolTip(u"Refresh"_s);
    header->addWidget(m_refresh);
    auto *close = new QToolButton(content);
    close->setObjectName(u"heldOrdersClose"_s);
    close->setAutoRaise(true);
    close->setIcon(lineIcon(LineIcon::close, colors.onSurface));
    close->setToolTip(u"Close"_s);
    header->addWidget(close);
    layout->addLayout(header);

    m_body = new QStackedWidget(content);
    // Loading.
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(heldBusyBar(loading), 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    m_body->addWidget(loading);
    // Error.
    auto *error = new QWidget(m_body);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    errorLayout->addWidget(heldIconLabel(LineIcon::error, colors.error, 40, error), 0,
                           Qt::AlignHCenter);
    auto *errorTitle = plainLabel(u"Failed to load held orders"_s, error);
    errorTitle->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(errorTitle);
    m_errorText = plainLabel(QString(), error);
    m_errorText->setObjectName(u"heldOrdersErrorText"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setProperty("muted", true);
    errorLayout->addWidget(m_errorText);
    auto *retry = makeButton(ButtonKind::elevated, u"Retry"_s, error);
    retry->setObjectName(u"heldOrdersRetry"_s);
    errorLayout->addWidget(retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_body->addWidget(error);
    // Empty.
    auto *empty = new QWidget(m_body);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(heldIconLabel(LineIcon::inbox, colors.onSurfaceVariant, 48, empty), 0,
                           Qt::AlignHCenter);
    auto *emptyTitle = plainLabel(u"No held orders"_s, empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setProperty("textStyle", u"titleMedium"_s);
    emptyLayout->addWidget(emptyTitle);
    auto *emptyText = plainLabel(u"Orders you put on hold will appear here"_s, empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setProperty("muted", true);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);
    // The list.
    m_list = new QListView(m_body);
    m_list->setObjectName(u"heldOrdersList"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_model = new HeldOrdersListModel(m_list);
    m_list->setModel(m_model);
    auto *swipe = new SwipeToDeleteFilter(m_list, &clock);
    auto *delegate = new HeldOrderTileDelegate(swipe, m_list);
    m_list->setItemDelegate(delegate);
    m_body->addWidget(m_list);
    m_body->setMinimumHeight(240);
    layout->addWidget(m_body, 1);

    // At most 70% of the window's height.
    if (QWidget *window = parent ? parent->window() : nullptr)
        content->setMaximumHeight(int(window->height() * kHeldSheetHeightShare));
    setContent(content);

    const auto orderAt = [this](const QModelIndex &index) -> std::optional<HeldOrderData> {
        if (!index.isValid() || index.row() >= m_model->orders().size())
            return std::nullopt;
        return m_model->orders()[index.row()];
    };
    connect(m_refresh, &QToolButton::clicked, this, &HeldOrdersSheet::reload);
    connect(retry, &QPushButton::clicked, this, &HeldOrdersSheet::reload);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListView::clicked, this, [this, orderAt](const QModelIndex &index) {
        if (const auto order = orderAt(index))
            m_tasks.start(recall(*order), u"[POS] recall held order"_s);
    });
    connect(delegate, &HeldOrderTileDelegate::deleteClicked, this,
            [this, orderAt](const QModelIndex &index) {
                if (const auto order = orderAt(index))
                    m_tasks.start(requestDelete(*order), u"[POS] delete held order"_s);
            });
    connect(swipe, &SwipeToDeleteFilter::deleteRequested, this,
            [this, orderAt](const QPersistentModelIndex &index) {
                if (const auto order = orderAt(index))
                    m_tasks.start(requestDelete(*order), u"[POS] delete held order"_s);
            });

    m_controller.onChanged = [this] { refresh(); };
    refresh();
    reload();
}

HeldOrdersSheet::~HeldOrdersSheet()
{
    m_tasks.end();
    m_controller.onChanged = {};
}

void HeldOrdersSheet::done(int result)
{
    if (m_recalling && result != QDialog::Accepted)
        return;
    BottomSheet::done(result);
}

QString HeldOrdersSheet::bodyState() const
{
    switch (m_body->currentIndex()) {
    case 0:
        return u"loading"_s;
    case 1:
        return u"error"_s;
    case 2:
        return u"empty"_s;
    default:
        return u"list"_s;
    }
}

void HeldOrdersSheet::reload()
{
    m_tasks.start(m_controller.load(), u"[POS] load held orders"_s);
}

void HeldOrdersSheet::refresh()
{
    if (m_controller.isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (!m_controller.error().isEmpty()) {
        m_errorText->setText(m_controller.error());
        m_body->setCurrentIndex(1);
        return;
    }
    const QList<HeldOrderData> orders = m_controller.orders().value_or(QList<HeldOrderData>{});
    if (orders.isEmpty()) {
        m_model->setOrders({}, {}, {});
        m_body->setCurrentIndex(2);
        return;
    }
    QStringList summaries;
    QStringList ages;
    for (const HeldOrderData &order : orders) {
        summaries << heldOrderSummary(order, m_currency);
        ages << m_controller.ageText(order);
    }
    m_model->setOrders(orders, std::move(summaries), std::move(ages));
    m_body->setCurrentIndex(3);
}

QCoro::Task<> HeldOrdersSheet::recall(HeldOrderData order)
{
    QPointer<HeldOrdersSheet> self(this);
    if (m_controller.recallReplacesLines()) {
        const bool replace = co_await confirm(
            this, u"Replace Current Cart?"_s,
            u"Your current cart has items. Recalling this order will replace them. Do you want "
            "to continue?"_s,
            u"Replace"_s, u"Cancel"_s);
        if (!replace || !self)
            co_return;
    }
    if (m_recalling)
        co_return;
    m_recalling = true;
    std::exception_ptr failure;
    try {
        co_await m_controller.recall(order);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_recalling = false;
    if (failure) {
        SnackBar::show(this, u"Failed to recall order: "_s + failureTextForm(failure),
                       liftedSnackOptions(SnackBarTone::error, LineIcon::error));
        co_return;
    }
    const QPointer<QWidget> anchor = m_anchor;
    accept();
    if (anchor)
        SnackBar::show(anchor, u"Order \""_s + heldOrderTitle(order) + u"\" recalled"_s,
                       liftedSnackOptions(SnackBarTone::success, LineIcon::check));
}

QCoro::Task<> HeldOrdersSheet::requestDelete(HeldOrderData order)
{
    QPointer<HeldOrdersSheet> self(this);
    const bool yes = co_await confirm(this, u"Delete Held Order?"_s, heldOrderDeleteQuestion(order),
                                      u"Delete"_s, u"Cancel"_s, true);
    if (!yes || !self)
        co_return;
    std::exception_ptr failure;
    try {
        co_await m_controller.remove(order);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackBar::show(this, u"Failed to delete: "_s + failureTextForm(failure),
                       liftedSnackOptions(SnackBarTone::error, LineIcon::error));
    else
        SnackBar::show(this, u"Order deleted"_s,
                       liftedSnackOptions(SnackBarTone::plain, std::nullopt));
}

QCoro::Task<void> showHeldOrdersDialog(QWidget *parent, ProviderContainer &container)
{
    Clock *clock = container.read(clockProvider);
    QPointer<HeldOrdersSheet> sheet(new HeldOrdersSheet(container, *clock, parent));
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

} // namespace kelvra

#include "moc_held_orders_sheet.cpp"
