#include "features/transfers/ui/incoming_transfers_view.h"

#include "data/api/failure_sentence.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/transfers/incoming_transfers_opener.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The candidate orders of one transfer; closes with the chosen order's index.
class TransferCandidateSheet : public BottomSheet {
public:
    TransferCandidateSheet(const IncomingTransfersController &controller,
                           const IncomingTransferModel &transfer,
                           QList<TransferCandidateOrder> orders, QWidget *parent)
        : BottomSheet(parent)
        , m_orders(std::move(orders))
    {
        setObjectName(u"transferCandidateSheet"_s);
        const ColorScheme &colors = appliedTheme().colors();
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 16, 24, 24);
        column->setSpacing(8);
        column->addWidget(styledPlainLabel(u"Match to order"_s, u"titleLarge"_s, content));
        QLabel *heading = styledPlainLabel(IncomingTransfersController::candidatesHeading(transfer),
                                           u"bodyMedium"_s, content);
        heading->setProperty("muted", true);
        column->addWidget(heading);
        if (m_orders.isEmpty()) {
            QLabel *none = styledPlainLabel(
                u"No matching unpaid orders found.\nCheck the order amount or create the order "
                u"first."_s,
                u"bodyMedium"_s, content);
            none->setAlignment(Qt::AlignCenter);
            none->setObjectName(u"transferCandidatesEmpty"_s);
            column->addWidget(none);
        }
        for (qsizetype index = 0; index < m_orders.size(); ++index) {
            const TransferCandidateOrder &order = m_orders[index];
            auto *row =
                makeButton(ButtonKind::text,
                           order.exactAmount ? lineIcon(LineIcon::longReceipt, colors.primary)
                                             : lineIcon(LineIcon::warning, colors.tertiary),
                           IncomingTransfersController::candidateTitle(order) + u"\n"_s +
                               controller.candidateSubtitle(order),
                           content);
            row->setObjectName(u"transferCandidateRow"_s);
            row->setStyleSheet(u"text-align: left;"_s);
            connect(row, &QPushButton::clicked, this, [this, index] {
                m_chosen = index;
                accept();
            });
            column->addWidget(row);
            m_rows.append(row);
        }
        setContent(content);
    }

    std::optional<TransferCandidateOrder> chosen() const
    {
        if (!m_chosen)
            return std::nullopt;
        return m_orders.at(*m_chosen);
    }
    const QList<QPushButton *> &rows() const { return m_rows; }

private:
    QList<TransferCandidateOrder> m_orders;
    QList<QPushButton *> m_rows;
    std::optional<qsizetype> m_chosen;
};

struct IncomingBadgeColours {
    QColor background;
    QColor foreground;
};

IncomingBadgeColours incomingBadgeColours(TransferBadgeTone tone)
{
    const ColorScheme &colors = appliedTheme().colors();
    switch (tone) {
    case TransferBadgeTone::primary:
        return {colors.primaryContainer, colors.onPrimaryContainer};
    case TransferBadgeTone::tertiary:
        return {colors.secondaryContainer, colors.onSecondaryContainer};
    case TransferBadgeTone::neutral:
        break;
    }
    return {colors.surfaceContainerHighest, colors.onSurface};
}

// The card's inner margins, the gap under each card and between its lines, and the buttons.
constexpr int kRowPaddingX = 12;
constexpr int kRowPaddingY = 10;
constexpr int kTransferRowGap = 8;
constexpr int kLineGap = 4;
constexpr int kTransferButtonHeight = 32;
constexpr int kButtonGap = 8;

// Up to `lines` lines of `text` wrapped to `width`, the last cut with an ellipsis.
QStringList incomingWrappedLines(const QString &text, const QFont &font, int width, int lines)
{
    QStringList out;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (out.size() == lines - 1) {
            out << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                      width);
            start = text.size();
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(start);
    return out;
}

QCoro::Task<> showIncomingTransfersSheetOver(ProviderContainer &container, QWidget *caller)
{
    ProviderContainer *held = &container;
    QPointer<BottomSheet> sheet = new BottomSheet(caller ? caller->window() : nullptr);
    sheet->setObjectName(u"incomingTransfersSheet"_s);
    sheet->setHeightShares(SheetHeightShares{0.75, 0.4, 0.95});
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new IncomingTransfersView(container, u"Bank transfers"_s));
    sheet->setContent(scroll);
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
    refreshIncomingTransfers(*held);
}

const IncomingTransfersSheetRegistration
    kIncomingTransfersSheetRegistration(showIncomingTransfersSheetOver);

} // namespace

QStringList IncomingTransferRowTexts::shown() const
{
    QStringList texts{amount, badge};
    if (!from.isEmpty())
        texts << from;
    texts << meta;
    if (!rawText.isEmpty())
        texts << rawText;
    if (pending)
        texts << u"Ignore"_s << primaryLabel;
    return texts;
}

// ---- the model ---------------------------------------------------------------------------------

IncomingTransfersListModel::IncomingTransfersListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void IncomingTransfersListModel::setTransfers(QList<IncomingTransferModel> transfers, QDateTime now,
                                              bool restaurant)
{
    beginResetModel();
    m_transfers = std::move(transfers);
    m_texts = QList<std::optional<IncomingTransferRowTexts>>(m_transfers.size());
    m_now = std::move(now);
    m_restaurant = restaurant;
    endResetModel();
}

const IncomingTransferRowTexts &IncomingTransfersListModel::rowTexts(int row) const
{
    std::optional<IncomingTransferRowTexts> &texts = m_texts[row];
    if (!texts) {
        const IncomingTransferModel &transfer = m_transfers.at(row);
        texts = IncomingTransferRowTexts{
            .amount = IncomingTransfersController::amountText(transfer),
            .unreadable = !transfer.amountCents.has_value(),
            .badge = IncomingTransfersController::badgeText(transfer),
            .badgeTone = IncomingTransfersController::badgeTone(transfer),
            .from = IncomingTransfersController::fromLine(transfer),
            .meta = IncomingTransfersController::metaLineAt(transfer, m_now),
            .rawText = IncomingTransfersController::rawTextShown(transfer),
            .pending = transfer.isPending(),
            .primaryLabel = IncomingTransfersController::primaryActionLabelFor(m_restaurant),
        };
    }
    return *texts;
}

int IncomingTransfersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_transfers.size());
}

QVariant IncomingTransfersListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_transfers.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return rowTexts(index.row()).shown().join(u"\n"_s);
    return {};
}

// ---- one row -----------------------------------------------------------------------------------

IncomingTransferRowDelegate::IncomingTransferRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

const IncomingTransferRowDelegate::Metrics &IncomingTransferRowDelegate::metrics() const
{
    if (!m_metrics) {
        const AppTheme &theme = appliedTheme();
        Metrics made;
        made.amount = theme.font(TextStyleRole::titleSmall);
        made.amount.setWeight(QFont::DemiBold);
        made.body = theme.font(TextStyleRole::bodyMedium);
        made.small = theme.font(TextStyleRole::bodySmall);
        made.badge = theme.font(TextStyleRole::labelSmall);
        made.badge.setWeight(QFont::DemiBold);
        made.button = theme.font(TextStyleRole::labelLarge);
        made.amountLine =
            std::max(QFontMetrics(made.amount).height(), QFontMetrics(made.badge).height() + 4);
        made.bodyLine = QFontMetrics(made.body).height();
        made.smallLine = QFontMetrics(made.small).height();
        m_metrics = made;
    }
    return *m_metrics;
}

int IncomingTransferRowDelegate::rowHeight(const IncomingTransferRowTexts &texts) const
{
    const Metrics &m = metrics();
    int height = kRowPaddingY + m.amountLine;
    if (!texts.from.isEmpty())
        height += kLineGap + m.bodyLine;
    height += kLineGap + m.smallLine;
    if (!texts.rawText.isEmpty())
        height += kLineGap + 2 * m.smallLine;
    if (texts.pending)
        height += kLineGap + kTransferButtonHeight;
    return height + kRowPaddingY + kTransferRowGap;
}

QRect IncomingTransferRowDelegate::primaryButtonRect(const QRect &row,
                                                     const IncomingTransferRowTexts &texts) const
{
    if (!texts.pending)
        return {};
    const int width = QFontMetrics(metrics().button).horizontalAdvance(texts.primaryLabel) + 40;
    const int bottom = row.bottom() - kTransferRowGap - kRowPaddingY;
    return QRect(row.right() - kRowPaddingX - width + 1, bottom - kTransferButtonHeight + 1, width,
                 kTransferButtonHeight);
}

QRect IncomingTransferRowDelegate::ignoreButtonRect(const QRect &row,
                                                    const IncomingTransferRowTexts &texts) const
{
    const QRect primary = primaryButtonRect(row, texts);
    if (primary.isNull())
        return {};
    const int width = QFontMetrics(metrics().button).horizontalAdvance(u"Ignore"_s) + 24;
    return QRect(primary.left() - kButtonGap - width, primary.top(), width, kTransferButtonHeight);
}

QSize IncomingTransferRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const auto *model = qobject_cast<const IncomingTransfersListModel *>(index.model());
    if (!model)
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), rowHeight(model->rowTexts(index.row())));
}

void IncomingTransferRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto *model = qobject_cast<const IncomingTransfersListModel *>(index.model());
    if (!model)
        return;
    const IncomingTransferRowTexts &texts = model->rowTexts(index.row());
    const Metrics &m = metrics();
    const ColorScheme &colors = appliedTheme().colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect card = option.rect.adjusted(0, 0, -1, -kTransferRowGap);
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->setBrush(colors.surface);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(
            QColor(colors.onSurface.red(), colors.onSurface.green(), colors.onSurface.blue(), 10));
        painter->drawRoundedRect(QRectF(card), 12, 12);
    }
    const QRect inner = card.adjusted(kRowPaddingX, kRowPaddingY, -kRowPaddingX, -kRowPaddingY);

    // The top row: the amount, and the badge at its end.
    const QFontMetrics badgeMetrics(m.badge);
    const int badgeWidth = badgeMetrics.horizontalAdvance(texts.badge) + 16;
    const int badgeHeight = badgeMetrics.height() + 2;
    const QRect badge(inner.right() - badgeWidth + 1,
                      inner.top() + (m.amountLine - badgeHeight) / 2, badgeWidth, badgeHeight);
    const IncomingBadgeColours badgeColours = incomingBadgeColours(texts.badgeTone);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeColours.background);
    painter->drawRoundedRect(QRectF(badge), badgeHeight / 2.0, badgeHeight / 2.0);
    painter->setFont(m.badge);
    painter->setPen(badgeColours.foreground);
    painter->drawText(badge, Qt::AlignCenter, texts.badge);

    const QRect amount(inner.left(), inner.top(), badge.left() - 8 - inner.left(), m.amountLine);
    painter->setFont(m.amount);
    painter->setPen(texts.unreadable ? colors.onSurfaceVariant : colors.onSurface);
    painter->drawText(
        amount, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(m.amount).elidedText(texts.amount, Qt::ElideRight, amount.width()));
    int y = inner.top() + m.amountLine;

    auto line = [&](const QString &text, const QFont &font, int height, const QColor &colour) {
        y += kLineGap;
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(inner.left(), y, inner.width(), height),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width()));
        y += height;
    };
    if (!texts.from.isEmpty())
        line(texts.from, m.body, m.bodyLine, colors.onSurface);
    line(texts.meta, m.small, m.smallLine, colors.onSurfaceVariant);
    if (!texts.rawText.isEmpty()) {
        y += kLineGap;
        painter->setFont(m.small);
        painter->setPen(colors.onSurface);
        for (const QString &wrapped :
             incomingWrappedLines(texts.rawText, m.small, inner.width(), 2)) {
            painter->drawText(QRect(inner.left(), y, inner.width(), m.smallLine),
                              Qt::AlignLeft | Qt::AlignVCenter, wrapped);
            y += m.smallLine;
        }
    }

    // "Ignore" as a text button, the primary action as a tonal one.
    if (texts.pending) {
        const QRect ignore = ignoreButtonRect(option.rect, texts);
        const QRect primary = primaryButtonRect(option.rect, texts);
        painter->setFont(m.button);
        painter->setPen(colors.primary);
        painter->drawText(ignore, Qt::AlignCenter, u"Ignore"_s);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.secondaryContainer);
        painter->drawRoundedRect(QRectF(primary), kTransferButtonHeight / 2.0,
                                 kTransferButtonHeight / 2.0);
        painter->setPen(colors.onSecondaryContainer);
        painter->drawText(primary, Qt::AlignCenter, texts.primaryLabel);
    }
    painter->restore();
}

bool IncomingTransferRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                              const QStyleOptionViewItem &option,
                                              const QModelIndex &index)
{
    const auto *transfers = qobject_cast<const IncomingTransfersListModel *>(model);
    if (transfers && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const IncomingTransferRowTexts &texts = transfers->rowTexts(index.row());
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            if (primaryButtonRect(option.rect, texts).contains(at)) {
                Q_EMIT primaryClicked(index.row());
                return true;
            }
            if (ignoreButtonRect(option.rect, texts).contains(at)) {
                Q_EMIT ignoreClicked(index.row());
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- the list ----------------------------------------------------------------------------------

IncomingTransfersListView::IncomingTransfersListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(u"incomingTransfersList"_s);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView { background: transparent; }"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void IncomingTransfersListView::fitRows()
{
    int height = 0;
    if (QAbstractItemModel *rows = model()) {
        const int count = rows->rowCount();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int row = 0; row < count; ++row)
            height += itemDelegate()->sizeHint(option, rows->index(row, 0)).height();
    }
    setFixedHeight(height);
}

void IncomingTransfersListView::wheelEvent(QWheelEvent *event)
{
    // Never scrolls itself: the wheel belongs to the page around it.
    event->ignore();
}

// ---- the view ----------------------------------------------------------------------------------

IncomingTransfersView::IncomingTransfersView(ProviderContainer &container,
                                             std::optional<QString> title, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(std::make_shared<IncomingTransfersController>(container))
{
    setObjectName(u"incomingTransfersView"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QHBoxLayout;
    m_title = styledPlainLabel(title.value_or(u"Captured transfers"_s), u"titleMedium"_s, this);
    m_title->setObjectName(u"incomingTransfersTitle"_s);
    heading->addWidget(m_title, 1);
    m_filterBox = new QComboBox(this);
    m_filterBox->setObjectName(u"incomingTransfersFilter"_s);
    for (const auto &[value, label] : IncomingTransfersController::filters())
        m_filterBox->addItem(label, value);
    heading->addWidget(m_filterBox);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"incomingTransfersRefresh"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    m_refresh->setToolTip(u"Refresh"_s);
    heading->addWidget(m_refresh);
    layout->addLayout(heading);
    m_state = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_state->setObjectName(u"incomingTransfersState"_s);
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_state);
    m_model = new IncomingTransfersListModel(this);
    m_delegate = new IncomingTransferRowDelegate(this);
    m_list = new IncomingTransfersListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    layout->addWidget(m_list);
    layout->addStretch(1);

    connect(m_filterBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString value = m_filterBox->itemData(index).toString();
        if (!value.isEmpty())
            setFilter(value);
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_controller->refresh(); });
    connect(m_delegate, &IncomingTransferRowDelegate::primaryClicked, this,
            [this](int row) { runPrimary(row); });
    connect(m_delegate, &IncomingTransferRowDelegate::ignoreClicked, this,
            [this](int row) { runIgnore(row); });
    watch();
}

IncomingTransfersView::~IncomingTransfersView()
{
    m_tasks.end();
}

void IncomingTransfersView::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    const int index = m_filterBox->findData(filter);
    if (index >= 0 && index != m_filterBox->currentIndex())
        m_filterBox->setCurrentIndex(index);
    watch();
}

void IncomingTransfersView::watch()
{
    m_watches.clear();
    m_watches.push_back(m_container.listen(
        incomingTransfersProvider(IncomingTransfersController::entryKeyOf(m_filter)),
        [this](auto, auto) { rebuild(); }));
    rebuild();
}

int IncomingTransfersView::rowCount() const
{
    return m_model->rowCount();
}

QRect IncomingTransfersView::primaryButtonRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_delegate->primaryButtonRect(m_list->visualRect(m_model->index(row, 0)),
                                         m_model->rowTexts(row));
}

QRect IncomingTransfersView::ignoreButtonRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_delegate->ignoreButtonRect(m_list->visualRect(m_model->index(row, 0)),
                                        m_model->rowTexts(row));
}

QString IncomingTransfersView::stateText() const
{
    return m_state->isVisible() || !m_state->isHidden() ? m_state->text() : QString();
}

void IncomingTransfersView::rebuild()
{
    const AsyncValue<QList<IncomingTransferModel>> transfers = m_container.read(
        incomingTransfersProvider(IncomingTransfersController::entryKeyOf(m_filter)));
    QString text;
    QList<IncomingTransferModel> rows;
    if (transfers.hasValue() && !transfers.value().isEmpty()) {
        rows = transfers.value();
    } else if (transfers.hasValue()) {
        text = IncomingTransfersController::emptyText(m_filter);
    } else if (transfers.hasError()) {
        text = u"Failed to load transfers: "_s + failureSentence(transfers.error());
    } else {
        text = u"Loading…"_s;
    }
    m_model->setTransfers(std::move(rows), m_controller->now(), m_controller->isRestaurant());
    m_list->fitRows();
    m_list->setHidden(m_model->rowCount() == 0);
    m_state->setText(text);
    m_state->setHidden(text.isEmpty());
}

void IncomingTransfersView::runPrimary(int row)
{
    if (row < 0 || row >= m_model->rowCount() || !m_model->transfers().at(row).isPending())
        return;
    const IncomingTransferModel transfer = m_model->transfers().at(row);
    if (m_controller->isRestaurant())
        m_tasks.start(acknowledge(transfer), u"[Transfers] verify"_s);
    else
        m_tasks.start(openMatchSheet(transfer), u"[Transfers] match"_s);
}

void IncomingTransfersView::runIgnore(int row)
{
    if (row < 0 || row >= m_model->rowCount() || !m_model->transfers().at(row).isPending())
        return;
    m_tasks.start(ignore(m_model->transfers().at(row)), u"[Transfers] ignore"_s);
}

void IncomingTransfersView::notice(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> IncomingTransfersView::ignore(IncomingTransferModel transfer)
{
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<IncomingTransfersController> controller = m_controller;
    try {
        auto ignoring = controller->ignore(transfer.id);
        co_await std::move(ignoring);
    } catch (...) {
        if (life)
            notice(u"Failed to ignore: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> IncomingTransfersView::acknowledge(IncomingTransferModel transfer)
{
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<IncomingTransfersController> controller = m_controller;
    try {
        auto verifying = controller->acknowledge(transfer.id);
        co_await std::move(verifying);
        if (life)
            notice(u"Transfer marked verified."_s);
    } catch (...) {
        if (life)
            notice(u"Failed to verify: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> IncomingTransfersView::openMatchSheet(IncomingTransferModel transfer)
{
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<IncomingTransfersController> controller = m_controller;
    QList<TransferCandidateOrder> orders;
    try {
        auto loading = controller->candidates(transfer.id);
        orders = co_await std::move(loading);
    } catch (...) {
        if (life)
            notice(u"Failed to load matching orders: "_s +
                   failureSentence(std::current_exception()));
        co_return;
    }
    if (!life)
        co_return;
    QPointer<TransferCandidateSheet> sheet =
        new TransferCandidateSheet(*controller, transfer, std::move(orders), window());
    co_await sheet->execAsync();
    if (!sheet)
        co_return;
    const std::optional<TransferCandidateOrder> chosen = sheet->chosen();
    sheet->deleteLater();
    if (!chosen || !life)
        co_return;
    try {
        auto matching = controller->match(transfer.id, chosen->id);
        const IncomingTransferModel matched = co_await std::move(matching);
        if (life)
            notice(IncomingTransfersController::matchedMessage(matched, *chosen));
    } catch (...) {
        if (life)
            notice(u"Failed to match: "_s + failureSentence(std::current_exception()));
    }
}

} // namespace kelvra

#include "moc_incoming_transfers_view.cpp"
