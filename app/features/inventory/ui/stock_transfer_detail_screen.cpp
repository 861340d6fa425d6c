#include "features/inventory/ui/stock_transfer_detail_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

enum TransferDetailPage { detailLoadingPage, detailFailurePage, detailBodyPage };

QString transferEndLabel(const std::optional<StockTransferLocationStub> &end)
{
    return end && end->name() && !end->name()->isEmpty() ? *end->name() : u"—"_s;
}

LineIcon transferActionIcon(TransferDetailAction action)
{
    switch (action) {
    case TransferDetailAction::submit:
        return LineIcon::send;
    case TransferDetailAction::ship:
        return LineIcon::localShipping;
    case TransferDetailAction::receive:
        return LineIcon::checkCircle;
    case TransferDetailAction::cancel:
        return LineIcon::close;
    case TransferDetailAction::remove:
        return LineIcon::bin;
    }
    return LineIcon::info;
}

ButtonKind transferActionKind(TransferDetailAction action)
{
    switch (action) {
    case TransferDetailAction::cancel:
        return ButtonKind::outlined;
    case TransferDetailAction::remove:
        return ButtonKind::text;
    default:
        return ButtonKind::filled;
    }
}

} // namespace

class StockTransferDetailScreen::Body final : public QWidget {
public:
    Body(StockTransferDetailScreen *screen, const StockTransfer &transfer, bool showActions,
         bool receiptHeld)
        : QWidget(nullptr)
    {
        setObjectName(u"transferBody"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);

        auto *card = new QFrame(this);
        card->setProperty("card", true);
        auto *cardColumn = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        auto *number = plainLabel(transferTitle(transfer), card);
        number->setObjectName(u"transferNumber"_s);
        number->setProperty("textStyle", u"headlineSmall"_s);
        top->addWidget(number, 1);
        auto *chip = plainLabel(transferStatusLabel(transfer.status(), u"—"_s), card);
        chip->setObjectName(u"transferStatusChip"_s);
        chip->setProperty("chip", true);
        top->addWidget(chip);
        cardColumn->addLayout(top);
        auto *facts = new QGridLayout;
        int row = 0;
        const auto fact = [&](const QString &label, const QString &value) {
            auto *name = plainLabel(label, card);
            name->setProperty("muted", true);
            name->setFixedWidth(96);
            auto *text = plainLabel(value, card);
            text->setObjectName(u"fact"_s + label);
            facts->addWidget(name, row, 0);
            facts->addWidget(text, row, 1);
            ++row;
        };
        fact(u"Origin"_s, transferEndLabel(transfer.originLocation()));
        fact(u"Destination"_s, transferEndLabel(transfer.destinationLocation()));
        if (transfer.notes() && !transfer.notes()->isEmpty())
            fact(u"Notes"_s, *transfer.notes());
        if (transfer.createdAt())
            fact(u"Created"_s, *transfer.createdAt());
        if (transfer.shippedAt())
            fact(u"Shipped"_s, *transfer.shippedAt());
        if (transfer.receivedAt())
            fact(u"Received"_s, *transfer.receivedAt());
        if (transfer.cancelledAt())
            fact(u"Cancelled"_s, *transfer.cancelledAt());
        cardColumn->addLayout(facts);
        column->addWidget(card);

        auto *heading =
            plainLabel(u"Items ("_s + QString::number(transfer.items().size()) + u')', this);
        heading->setObjectName(u"itemsHeading"_s);
        heading->setProperty("textStyle", u"titleMedium"_s);
        column->addWidget(heading);
        auto *lines = new QFrame(this);
        lines->setProperty("card", true);
        auto *linesColumn = new QVBoxLayout(lines);
        if (transfer.items().isEmpty())
            linesColumn->addWidget(plainLabel(u"No items"_s, lines));
        for (qsizetype at = 0; at < transfer.items().size(); ++at) {
            const StockTransferItem &item = transfer.items()[at];
            if (at > 0)
                linesColumn->addWidget(divider(lines));
            auto *line = new QWidget(lines);
            line->setObjectName(u"transferLine"_s);
            auto *lineRow = new QHBoxLayout(line);
            auto *icon = new QLabel(line);
            icon->setPixmap(lineIconPixmap(LineIcon::productBox, appliedTheme().colors().onSurface,
                                           24, devicePixelRatioF()));
            lineRow->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->addWidget(plainLabel(item.productTitle().value_or(item.variantId()), line));
            const QString subtitle = transferLineSubtitle(item.variantTitle(), item.variantSku());
            if (!subtitle.isEmpty()) {
                auto *sub = plainLabel(subtitle, line);
                sub->setProperty("muted", true);
                texts->addWidget(sub);
            }
            lineRow->addLayout(texts, 1);
            auto *quantity = plainLabel(transferLineQuantityText(item), line);
            quantity->setObjectName(u"lineQuantity"_s);
            lineRow->addWidget(quantity);
            linesColumn->addWidget(line);
        }
        column->addWidget(lines);

        if (showActions) {
            auto *actions = new QHBoxLayout;
            for (TransferDetailAction action : transferDetailActions(transfer)) {
                const TransferActionFacts &facts = transferActionFacts(action);
                const ButtonKind kind = transferActionKind(action);
                const QColor tint = kind == ButtonKind::filled ? appliedTheme().colors().onPrimary
                                                               : appliedTheme().colors().primary;
                const QString label = action == TransferDetailAction::receive && receiptHeld
                                          ? u"Retry receipt"_s
                                          : facts.label;
                QPushButton *button =
                    makeButton(kind, lineIcon(transferActionIcon(action), tint), label, this);
                button->setAutoDefault(false);
                actions->addWidget(button);
                screen->m_actions << button;
                QPointer<StockTransferDetailScreen> owner(screen);
                connect(button, &QPushButton::clicked, screen, [owner, action, transfer] {
                    if (!owner)
                        return;
                    if (action == TransferDetailAction::receive)
                        owner->m_tasks.start(owner->receive(transfer),
                                             u"[Inventory] transfer receipt"_s);
                    else
                        owner->m_tasks.start(owner->confirmAndRun(action),
                                             u"[Inventory] transfer step"_s);
                });
            }
            actions->addStretch(1);
            column->addLayout(actions);
        }
        column->addStretch(1);
    }
};

StockTransferDetailScreen::StockTransferDetailScreen(ProviderContainer &container, Router *router,
                                                     QString transferId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_transferId(std::move(transferId))
{
    setObjectName(u"stockTransferDetailScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"backButton"_s, LineIcon::arrowBack, u"Back"_s});
    bar->addTitle(u"Transfer"_s);
    m_refresh = bar->addButton({u"refreshButton"_s, LineIcon::refresh, u"Refresh"_s});
    column->addWidget(bar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->pop();
    });

    m_stack = new QStackedWidget(this);
    auto *loading = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    m_message = plainLabel(QString(), m_stack);
    m_message->setObjectName(u"transferMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_stack->addWidget(m_message);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    m_bodyColumn = new QVBoxLayout(host);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(host);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    // An empty id opens nothing: no entry is asked for.
    if (m_transferId.isEmpty()) {
        m_message->setText(u"Error: "_s + u"No transfer to show."_s);
        m_stack->setCurrentIndex(detailFailurePage);
        m_refresh->setEnabled(false);
        return;
    }
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(stockTransferDetailProvider(m_transferId)); });
    m_watches.push_back(m_container.listen(
        stockTransferDetailProvider(m_transferId),
        [this](const AsyncValue<StockTransfer> *, const AsyncValue<StockTransfer> &next) {
            m_keys.receipt().figuresRead(next);
            draw();
        }));
    m_watches.push_back(
        m_container.listen(stockTransferControllerProvider, [this](auto, auto) { draw(); }));
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [this](auto, auto) { draw(); }));
    draw();
}

void StockTransferDetailScreen::draw()
{
    const AsyncValue<StockTransfer> value =
        m_container.read(stockTransferDetailProvider(m_transferId));
    const bool busy = m_container.read(stockTransferControllerProvider).isBusy();
    const bool writable = m_container.read(canWriteInventoryProvider);
    const bool receiptHeld = m_keys.receipt().held().has_value();
    if (const StockTransfer *transfer = value.valueOrNull()) {
        if (m_body && m_shown == *transfer && m_shownBusy == busy && m_shownWritable == writable &&
            m_shownReceiptHeld == receiptHeld)
            return;
        if (m_body)
            m_body->deleteLater();
        m_actions.clear();
        m_shown = *transfer;
        m_shownBusy = busy;
        m_shownWritable = writable;
        m_shownReceiptHeld = receiptHeld;
        m_body = new Body(this, *transfer, writable && !busy, receiptHeld);
        m_bodyColumn->addWidget(m_body);
        m_stack->setCurrentIndex(detailBodyPage);
        return;
    }
    if (value.hasError()) {
        m_message->setText(u"Error: "_s + failureSentence(value.error()));
        m_stack->setCurrentIndex(detailFailurePage);
        return;
    }
    m_stack->setCurrentIndex(detailLoadingPage);
}

void StockTransferDetailScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> StockTransferDetailScreen::confirmAndRun(TransferDetailAction action)
{
    QPointer<StockTransferDetailScreen> self(this);
    const TransferActionFacts &facts = transferActionFacts(action);
    const bool yes =
        co_await confirm(this, facts.confirmTitle, facts.confirmText, u"Confirm"_s, u"Cancel"_s);
    if (!self || !yes)
        co_return;
    auto controller = m_container.notifier(stockTransferControllerProvider);
    const TransferAction step = m_keys.actionFor(action, m_transferId);
    std::exception_ptr failure;
    try {
        switch (action) {
        case TransferDetailAction::submit:
            co_await controller->submit(step);
            break;
        case TransferDetailAction::ship:
            co_await controller->ship(step);
            break;
        case TransferDetailAction::cancel:
            co_await controller->cancel(step);
            break;
        case TransferDetailAction::remove:
            co_await controller->remove(step);
            break;
        case TransferDetailAction::receive:
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_keys.settled(action, failure);
    if (failure) {
        snack(u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    snack(facts.confirmTitle + u" successful"_s);
    if (action == TransferDetailAction::remove && m_router)
        m_router->pop();
}

QCoro::Task<> StockTransferDetailScreen::receive(StockTransfer transfer)
{
    QPointer<StockTransferDetailScreen> self(this);
    // After an unknown outcome only that receipt goes again, as it was sent.
    std::optional<UncertainStockWrite<TransferReceivedQuantities>::Attempt> attempt =
        m_keys.receipt().held();
    if (!attempt) {
        QPointer<ReceiveSheet> sheet = new ReceiveSheet(std::move(transfer), this);
        const int result = co_await sheet->execAsync();
        if (!self || !sheet) {
            if (sheet)
                sheet->deleteLater();
            co_return;
        }
        const TransferReceivedQuantities quantities = sheet->result();
        sheet->deleteLater();
        if (result != QDialog::Accepted)
            co_return;
        attempt = m_keys.receipt().start(quantities);
    }
    auto controller = m_container.notifier(stockTransferControllerProvider);
    std::exception_ptr failure;
    std::optional<StockTransfer> received;
    try {
        received = co_await controller->receive(TransferAction{m_transferId, attempt->requestId},
                                                attempt->request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_keys.receipt().settled(*attempt, failure);
    draw();
    if (failure) {
        snack(u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    snack(QString::fromLatin1(received->status() == TransferStatus::received
                                  ? transfer_texts::fullyReceived
                                  : transfer_texts::partlyReceived));
}

ReceiveSheet::ReceiveSheet(StockTransfer transfer, QWidget *parent)
    : BottomSheet(parent)
    , m_transfer(std::move(transfer))
{
    setObjectName(u"receiveSheet"_s);
    setHeightShares(SheetHeightShares{0.7, 0.4, 0.95});
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    auto *header = new QHBoxLayout;
    auto *title = plainLabel(u"Receive items"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    header->addWidget(title, 1);
    m_allFull = makeButton(ButtonKind::text, u"All full"_s, content);
    m_allFull->setAutoDefault(false);
    m_allZero = makeButton(ButtonKind::text, u"All zero"_s, content);
    m_allZero->setAutoDefault(false);
    header->addWidget(m_allFull);
    header->addWidget(m_allZero);
    column->addLayout(header);

    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *listColumn = new QVBoxLayout(list);
    const QList<StockTransferItem> &items = m_transfer.items();
    for (qsizetype at = 0; at < items.size(); ++at) {
        const StockTransferItem &item = items[at];
        if (at > 0)
            listColumn->addWidget(divider(list));
        auto *row = new QWidget(list);
        auto *rowLayout = new QHBoxLayout(row);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(item.productTitle().value_or(item.variantId()), row));
        QStringList parts;
        const QString lineSubtitle = transferLineSubtitle(item.variantTitle(), item.variantSku());
        if (!lineSubtitle.isEmpty())
            parts << lineSubtitle;
        parts << u"Outstanding "_s + item.outstanding().text();
        auto *sub = plainLabel(parts.join(u" · "_s), row);
        sub->setObjectName(u"receiveLineSubtitle"_s);
        sub->setProperty("muted", true);
        texts->addWidget(sub);
        rowLayout->addLayout(texts, 1);
        auto *field = new QLineEdit(item.outstanding().text(), row);
        field->setObjectName(u"receiveField"_s);
        field->setPlaceholderText(u"Recv"_s);
        field->setAccessibleName(u"Recv"_s);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(96);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        rowLayout->addWidget(field);
        listColumn->addWidget(row);
        m_ctrls << field;
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, content);
    m_cancel->setAutoDefault(false);
    m_confirm =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                   u"Confirm receipt"_s, content);
    m_confirm->setObjectName(u"confirmReceiptButton"_s);
    m_confirm->setAutoDefault(false);
    footer->addWidget(m_cancel);
    footer->addWidget(m_confirm);
    column->addLayout(footer);
    setContent(content);

    connect(m_allFull, &QPushButton::clicked, this, [this] {
        for (qsizetype at = 0; at < m_ctrls.size(); ++at)
            m_ctrls[at]->setText(m_transfer.items()[at].outstanding().text());
    });
    connect(m_allZero, &QPushButton::clicked, this, [this] {
        for (QLineEdit *field : std::as_const(m_ctrls))
            field->setText(u"0"_s);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirmReceipt(); });
}

void ReceiveSheet::confirmReceipt()
{
    QStringList typed;
    for (QLineEdit *field : std::as_const(m_ctrls))
        typed << field->text();
    const std::optional<TransferReceivedQuantities> quantities =
        transferReceiptQuantities(m_transfer.items(), typed);
    if (!quantities) {
        SnackBarOptions options;
        options.duration = std::chrono::seconds(4);
        SnackBar::show(this, QString::fromLatin1(transfer_texts::invalidReceipt), options);
        return;
    }
    m_result = *quantities;
    accept();
}

} // namespace kelvra

#include "moc_stock_transfer_detail_screen.cpp"
