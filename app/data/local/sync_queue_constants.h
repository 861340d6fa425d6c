#pragma once
// The kinds of outbox rows, their operations, priorities and statuses, shared by the writers,
// the replay and the outbox itself.

#include <QtCore/QString>

#include <cstdint>

namespace kelvra::sync_queue {

// Entity types.
inline const QString entityOrder = QStringLiteral("order");
inline const QString entitySession = QStringLiteral("session");
inline const QString entityCashMovement = QStringLiteral("cash_movement");
inline const QString entityCustomer = QStringLiteral("customer");
inline const QString entityPosReceipt = QStringLiteral("pos_receipt");
inline const QString entityRestaurantOrderCreate = QStringLiteral("restaurant_order_create");
// Followed by the item action: "restaurant_order_item_add" and so on.
inline const QString entityRestaurantOrderItemPrefix = QStringLiteral("restaurant_order_item_");
inline const QString entityOrderCancel = QStringLiteral("order_cancel");
// A captured bank transfer linked to the order it paid, without recording a payment.
inline const QString entityTransferMatch = QStringLiteral("transfer_match");

// Operations.
inline const QString operationCreate = QStringLiteral("create");
inline const QString operationClose = QStringLiteral("close");
inline const QString operationSend = QStringLiteral("send");
inline const QString operationAdd = QStringLiteral("add");
inline const QString operationUpdate = QStringLiteral("update");
inline const QString operationRemove = QStringLiteral("remove");

// Priorities: larger runs first.
inline constexpr std::int64_t priorityOrder = 100;
inline constexpr std::int64_t prioritySession = 75;
inline constexpr std::int64_t priorityCashMovement = 50;
inline constexpr std::int64_t priorityCustomer = 50;
inline constexpr std::int64_t priorityDefault = 0;

// Statuses.
inline const QString statusPending = QStringLiteral("pending");
inline const QString statusProcessing = QStringLiteral("processing");
inline const QString statusCompleted = QStringLiteral("completed");
inline const QString statusFailed = QStringLiteral("failed");

// Payload members the outbox itself reads or writes.
inline constexpr const char *memberStoreId = "store_id";
inline constexpr const char *memberActor = "actor";
inline constexpr const char *memberServerOrderId = "server_order_id";
inline constexpr const char *memberLocalOrderId = "local_order_id";
inline constexpr const char *memberOrderId = "order_id";
// Written into a customer's own row once the replay created it on the server.
inline constexpr const char *memberServerCustomerId = "server_customer_id";

} // namespace kelvra::sync_queue
