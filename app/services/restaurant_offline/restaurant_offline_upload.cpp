#include "services/restaurant_offline/restaurant_offline_upload.h"

#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "data/api/request_options.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_offline_journal_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/errors/exceptions.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "services/restaurant_offline/restaurant_offline_pricing.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcRestaurantOfflineUpload, "kelvra.restaurant_offline.upload")

namespace kelvra {
namespace {

const QString kOfflineUploadPath = u"/api/v1/offline-sales"_s;
// The server answered and what it says of the sale differs from what the till recorded: a
// person has to look, so this one is not sent again by itself.
class OfflineUploadMismatch : public FormatException {
public:
    OfflineUploadMismatch()
        : FormatException(
              u"Offline synchronization returned a different scope, balance or settlement state."_s)
    {}
};

QString offlineUploadUtcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

const Json *offlineUploadPreparedItem(const Json &context, const QString &menuItemId)
{
    const Json &items = json::member(context, "items");
    if (!items.is_array())
        return nullptr;
    const std::string id = menuItemId.toStdString();
    for (const Json &item : items) {
        const Json &itemId = json::member(item, "id");
        if (itemId.is_string() && itemId.get_ref<const std::string &>() == id)
            return &item;
    }
    return nullptr;
}

bool offlineUploadLineSent(const RestaurantOrderItemModel &line)
{
    return line.isFired() || line.status() != OrderItemStatus::pending;
}

// A value of a discrepancy entry as its text: strings as they are, numbers in their shortest
// form, anything else as JSON.
QString offlineUploadDiscrepancyText(const Json &value)
{
    if (value.is_string() || value.is_number() || value.is_boolean())
        return json::textOf(value);
    return QString::fromStdString(value.dump());
}

// Which state a failed attempt leaves its record in. Only a verdict of the server makes it
// "attention": a refusal (4xx) or an answer that does not reconcile. No answer, a time-out,
// 408, 5xx and an answer that cannot be read leave the outcome unknown, and the same request
// id is simply sent again.
QString offlineUploadFailureStatus(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OfflineUploadMismatch &) {
        return u"attention"_s;
    } catch (...) {
    }
    if (const std::optional<int> status = failureStatus(failure))
        if (*status >= 400 && *status <= 499 && *status != 408)
            return u"attention"_s;
    return u"retry"_s;
}

bool offlineUploadReconciles(const RestaurantOrderModel &server, const Json &payload,
                             const QString &restaurantId)
{
    const Json &expected = json::member(payload, "expected_total");
    const Json &currency = json::member(payload, "currency");
    if (!expected.is_number() || !currency.is_string())
        return false;
    // Whole cents: amounts within half a cent of each other agree.
    const std::int64_t expectedCents = toCents(expected.get<double>());
    const bool settled = server.status() == RestaurantOrderStatus::completed ||
                         server.status() == RestaurantOrderStatus::paid ||
                         server.status() == RestaurantOrderStatus::closed;
    return server.storeId() == restaurantId &&
           server.currency() == QString::fromStdString(currency.get<std::string>()) &&
           server.totalCents() == expectedCents && server.amountDueCents() == 0 &&
           server.amountPaidCents() == server.totalCents() && settled;
}

// The server's order out of a 2xx answer. An answer that cannot be read this far may still
// stand for a recorded sale, so it is no verdict: the record keeps retrying.
RestaurantOrderModel offlineUploadServerOrder(const Json &body)
{
    const Json &order = json::member(json::member(body, "data"), "order");
    if (!body.is_object() || !order.is_object())
        throw UnreadableAnswerException(u"Invalid offline synchronization response."_s);
    try {
        return RestaurantOrderModel::fromJson(order);
    } catch (const std::exception &) {
        throw UnreadableAnswerException(u"Invalid offline synchronization response."_s);
    }
}

bool offlineUploadStatusIn(const std::optional<QString> &status,
                           std::initializer_list<QStringView> states)
{
    return status && std::find(states.begin(), states.end(), QStringView(*status)) != states.end();
}

// The journal as a whole reader would find it: an entry that is not a JSON object with a text
// "created_at" fails as jobs() fails on it, with the decoding error for text that is not JSON.
void offlineUploadCheckJournal(SqliteConnection &connection,
                               const QList<RestaurantOfflineJournalHead> &heads)
{
    for (const RestaurantOfflineJournalHead &head : heads) {
        if (head.isObject && head.createdAt)
            continue;
        for (const QString &text : RestaurantOfflineJournalDao::texts(connection, {head.key}))
            (void)Json::parse(text.toStdString());
        throw FormatException(u"Invalid offline sale record."_s);
    }
}

// The records one upload run sends: the staff scope's "pending" and "retry" ones, newest
// "created_at" first and equal stamps in key order, as jobs() lists them. Only these are read
// whole; the rest of the journal is looked at by its state.
QList<Json> offlineUploadDueRecords(SqliteConnection &connection, const QString &prefix,
                                    const QString &staffScope)
{
    const QList<RestaurantOfflineJournalHead> heads =
        RestaurantOfflineJournalDao::heads(connection, prefix);
    offlineUploadCheckJournal(connection, heads);
    QList<const RestaurantOfflineJournalHead *> due;
    for (const RestaurantOfflineJournalHead &head : heads)
        if (head.staffId == staffScope &&
            offlineUploadStatusIn(head.status, {u"pending", u"retry"}))
            due.append(&head);
    std::stable_sort(due.begin(), due.end(), [](const auto *a, const auto *b) {
        return a->createdAt->toUtf8() > b->createdAt->toUtf8();
    });
    QList<QString> keys;
    keys.reserve(due.size());
    for (const RestaurantOfflineJournalHead *head : due)
        keys.append(head->key);
    QList<Json> records;
    for (const QString &text : RestaurantOfflineJournalDao::texts(connection, keys))
        records.append(Json::parse(text.toStdString()));
    return records;
}

struct OfflineUploadRunMark {
    bool &syncing;
    ~OfflineUploadRunMark() { syncing = false; }
};

} // namespace

Json restaurantOfflineUploadPayload(const Json &context, const RestaurantOrderModel &order,
                                    const Money &pricedTotal, const Money &cashTendered,
                                    const Money &tipAmount, const QDateTime &occurredAt)
{
    Json payload = Json::object();
    payload["request_id"] = order.id().toStdString();
    payload["session_id"] = json::member(context, "session_id");
    if (const Json &terminal = json::member(context, "terminal_id"); !terminal.is_null())
        payload["terminal_id"] = terminal;
    payload["currency"] = json::fromOptionalQString(order.currency());
    payload["method"] = "cash";
    payload["pricing"] = json::member(context, "pricing");
    payload["occurred_at"] = offlineUploadUtcText(occurredAt).toStdString();
    payload["type"] = restaurantOrderTypeWireValue(order.orderType()).toStdString();
    if (order.tableId())
        payload["table_id"] = order.tableId()->toStdString();
    payload["guest_count"] = order.guestCount();
    payload["expected_total"] = pricedTotal.toReal();
    payload["cash_tendered"] = cashTendered.toReal();
    payload["tip_amount"] = tipAmount.toReal();
    payload["change_due"] = (cashTendered - pricedTotal - tipAmount).toReal();
    Json sent = Json::array();
    Json items = Json::array();
    for (const RestaurantOrderItemModel &line : order.items()) {
        if (offlineUploadLineSent(line))
            sent.push_back(line.id().toStdString());
        Json item = Json::object();
        item["local_item_id"] = line.id().toStdString();
        item["menu_item_id"] = line.menuItemId().toStdString();
        item["quantity"] = line.quantity();
        item["unit_price"] = centsToDouble(line.unitPriceCents());
        item["requires_kitchen"] = line.requiresKitchen();
        const Json *prepared = offlineUploadPreparedItem(context, line.menuItemId());
        if (prepared) {
            if (const Json &track = json::member(*prepared, "track_stock"); track.is_boolean())
                item["track_stock"] = track;
        }
        item["tax_category"] = prepared ? json::member(*prepared, "tax_category") : Json();
        item["notes"] = json::fromOptionalQString(line.notes());
        Json modifiers = Json::array();
        for (const OrderItemModifier &modifier : line.modifiers())
            modifiers.push_back(Json{{"modifier_option_id", modifier.id().toStdString()},
                                     {"quantity", modifier.quantity()},
                                     {"price_adjustment", centsToDouble(modifier.priceCents())}});
        item["modifiers"] = std::move(modifiers);
        items.push_back(std::move(item));
    }
    payload["sent_local_item_ids"] = std::move(sent);
    payload["items"] = std::move(items);
    return payload;
}

std::optional<QString> restaurantOfflineDiscrepancyMessage(const Json &discrepancies)
{
    if (!discrepancies.is_array() || discrepancies.empty())
        return std::nullopt;
    QStringList lines{u"Sale synchronized. Stock needs manager review:"_s};
    for (const Json &entry : discrepancies) {
        if (!entry.is_object()) {
            lines << u"Invalid discrepancy details; review the sale."_s;
            continue;
        }
        const Json &name = json::member(entry, "name");
        const Json &reason = json::member(entry, "reason");
        const Json &balance = json::member(entry, "balance_after");
        QString line =
            (name.is_null() ? u"Item"_s : offlineUploadDiscrepancyText(name)) + u": "_s +
            (reason.is_null() ? u"Review stock."_s : offlineUploadDiscrepancyText(reason));
        if (!balance.is_null())
            line += u" Balance: "_s + offlineUploadDiscrepancyText(balance) + u'.';
        lines << line;
    }
    return lines.join(u'\n');
}

QCoro::Task<> RestaurantOfflineSales::syncPending()
{
    guard();
    if (m_syncing)
        co_return;
    // The run may outlive the session's hold on the engine; it ends at its next scope check.
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    m_syncing = true;
    const OfflineUploadRunMark mark{m_syncing};

    try {
        auto recovering = m_setup.preparationRecovery();
        co_await std::move(recovering);
    } catch (...) {
        qCWarning(lcRestaurantOfflineUpload).noquote()
            << u"Preparation recovery needs attention: "_s +
                   preparationFailureText(std::current_exception());
    }
    guard();

    auto listing = m_setup.database->run(
        [prefix = recordPrefix(), staffScope = m_setup.staffScope](SqliteConnection &connection) {
            return offlineUploadDueRecords(connection, prefix, staffScope);
        });
    // Shared with the commits on the database worker, which build and write each synced
    // record there: a record carries its prepared context, a copy and a dump of which per sale
    // were most of the calling thread's work.
    const auto records = std::make_shared<const QList<Json>>(co_await std::move(listing));

    // What a failed attempt leaves its record in; the run then ends with the failure.
    const auto keepFailure = [self](Json listed, QString orderId,
                                    std::exception_ptr failure) -> QCoro::Task<> {
        listed["status"] = offlineUploadFailureStatus(failure).toStdString();
        listed["message"] = restaurantOfflineFailureMessage(failure).toStdString();
        try {
            auto writing = self->m_setup.database->cacheDao().set(
                self->recordKey(orderId), QString::fromStdString(listed.dump()));
            co_await std::move(writing);
            self->bumpRevision();
        } catch (...) {
            qCWarning(lcRestaurantOfflineUpload).noquote()
                << u"Could not keep the outcome of an offline sale upload: "_s +
                       describe(std::current_exception());
        }
    };
    // A synced sale's commit is left to the database worker while the next sale is sent, so the
    // disk's sync overlaps the request instead of following it. It ends before the next commit
    // is asked for and before the run ends, in the order the sales were sent. A run cut off
    // before it leaves that sale pending: it is sent again under the same request id, and the
    // server answers with the sale it recorded, as after any answer that was not kept.
    struct SyncedCommit {
        qsizetype listed;
        QString orderId;
        QCoro::Task<> writing;
    };
    std::optional<SyncedCommit> committing;
    struct CommitEnd {
        std::exception_ptr failure;
    };
    // Ends the running commit: no failure when it was kept (or none ran), else its failure,
    // with the record marked as a failed attempt.
    const auto endCommit = [self, &committing, keepFailure, records]() -> QCoro::Task<CommitEnd> {
        if (!committing)
            co_return CommitEnd{};
        SyncedCommit commit = std::move(*committing);
        committing.reset();
        std::exception_ptr failure;
        try {
            co_await std::move(commit.writing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            self->bumpRevision();
            co_return CommitEnd{};
        }
        auto keeping = keepFailure(records->at(commit.listed), commit.orderId, failure);
        co_await std::move(keeping);
        co_return CommitEnd{failure};
    };

    for (qsizetype at = 0; at < records->size(); ++at) {
        const Json &listed = records->at(at);
        std::exception_ptr outOfScope;
        try {
            guard();
        } catch (...) {
            outOfScope = std::current_exception();
        }
        if (outOfScope) {
            auto ending = endCommit();
            if (const CommitEnd ended = co_await std::move(ending); ended.failure)
                std::rethrow_exception(ended.failure);
            std::rethrow_exception(outOfScope);
        }
        const Json &orderIdValue = json::member(listed, "order_id");
        if (!orderIdValue.is_string()) {
            qCWarning(lcRestaurantOfflineUpload) << "An offline sale record without an order id";
            continue;
        }
        const QString orderId = QString::fromStdString(orderIdValue.get<std::string>());
        const Json &context = json::member(listed, "context");
        const Json &payload = json::member(listed, "payload");

        std::exception_ptr failure;
        RestaurantOrderModel server;
        Json answered;
        try {
            const Json &terminal = json::member(context, "terminal_id");
            std::optional<QString> terminalId;
            if (terminal.is_string())
                terminalId = QString::fromStdString(terminal.get<std::string>());
            auto building = options(terminalId);
            RequestOptions requestOptions = co_await std::move(building);
            auto posting = m_setup.client->post(kOfflineUploadPath, payload, requestOptions);
            const HttpResponse response = co_await std::move(posting);
            guard();
            server = offlineUploadServerOrder(response.body);
            if (!offlineUploadReconciles(server, payload, m_setup.restaurantId))
                throw OfflineUploadMismatch();

            answered = Json::object();
            answered["status"] = "synced";
            answered["server_order_id"] = server.id().toStdString();
            answered["item_id_map"] = json::member(response.body, "item_id_map");
            answered["stock_discrepancies"] = json::member(response.body, "stock_discrepancies");
            answered["message"] = json::fromOptionalQString(restaurantOfflineDiscrepancyMessage(
                json::member(response.body, "stock_discrepancies")));
        } catch (...) {
            failure = std::current_exception();
        }
        {
            // The sale before this one is kept first; its failure ends the run, and this one
            // waits for the next run as it stands.
            auto ending = endCommit();
            if (const CommitEnd ended = co_await std::move(ending); ended.failure)
                std::rethrow_exception(ended.failure);
        }
        if (failure) {
            auto keeping = keepFailure(listed, orderId, failure);
            co_await std::move(keeping);
            std::rethrow_exception(failure);
        }
        const QString key = recordKey(orderId);
        const QDateTime stamp = now();
        committing = SyncedCommit{
            at, orderId,
            m_setup.database->transaction(
                [orderId, server = std::move(server), key, stamp, records, at,
                 answered = std::move(answered)](SqliteConnection &connection) {
                    Json synced = records->at(at);
                    for (const auto &[name, value] : answered.items())
                        synced[name] = value;
                    RestaurantOrderDao::deleteOrder(connection, orderId);
                    RestaurantOrderDao::saveOrder(connection, server, false, stamp);
                    CacheDao::set(connection, key, QString::fromStdString(synced.dump()),
                                  std::nullopt, stamp);
                })};
    }
    auto ending = endCommit();
    if (const CommitEnd ended = co_await std::move(ending); ended.failure)
        std::rethrow_exception(ended.failure);
}

QCoro::Task<> RestaurantOfflineSales::retry(QString orderId)
{
    auto reading = draft(orderId);
    const std::optional<Json> record = co_await std::move(reading);
    const Json status = record ? json::member(*record, "status") : Json();
    if (status != Json("attention") && status != Json("retry"))
        throw RestaurantOfflineStateError(u"This sale is not awaiting reconciliation."_s);
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    Json pending = *record;
    pending["status"] = "pending";
    pending["message"] = nullptr;
    auto writing = m_setup.database->cacheDao().set(recordKey(orderId),
                                                    QString::fromStdString(pending.dump()));
    co_await std::move(writing);
    bumpRevision();
    auto running = syncPending();
    co_await std::move(running);
}

QCoro::Task<std::optional<int>> RestaurantOfflineSales::unsyncedOfflineSaleCount()
{
    if (m_setup.restaurantId.isEmpty())
        co_return 0;
    const std::shared_ptr<AppDatabase> database = m_setup.database;
    try {
        auto reading = database->run([prefix = recordPrefix()](SqliteConnection &connection) {
            return RestaurantOfflineJournalDao::heads(connection, prefix);
        });
        const QList<RestaurantOfflineJournalHead> heads = co_await std::move(reading);
        int count = 0;
        for (const RestaurantOfflineJournalHead &head : heads) {
            if (!head.isObject)
                co_return std::nullopt;
            if (offlineUploadStatusIn(head.status, {u"draft", u"pending", u"retry", u"attention"}))
                ++count;
        }
        co_return count;
    } catch (...) {
        qCWarning(lcRestaurantOfflineUpload).noquote()
            << u"The offline sales journal could not be read: "_s +
                   describe(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<RestaurantOfflineLeftUnsent> RestaurantOfflineSales::leftUnsent()
{
    RestaurantOfflineLeftUnsent left;
    if (m_setup.restaurantId.isEmpty())
        co_return left;
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto reading = m_setup.database->run([prefix = recordPrefix()](SqliteConnection &connection) {
        return RestaurantOfflineJournalDao::heads(connection, prefix);
    });
    const QList<RestaurantOfflineJournalHead> heads = co_await std::move(reading);
    for (const RestaurantOfflineJournalHead &head : heads) {
        if (!head.isObject)
            throw FormatException(u"Invalid offline sale record."_s);
        const bool mine = head.staffId == m_setup.staffScope;
        if (!mine && offlineUploadStatusIn(head.status, {u"pending", u"retry"}))
            ++left.otherStaff;
        else if (mine && offlineUploadStatusIn(head.status, {u"attention"}))
            ++left.awaitingRetry;
    }
    co_return left;
}

} // namespace kelvra
