#pragma once
// Whether the customer's store credit can be used and its balance. Never raises: a refusal,
// an unreadable answer and a failed request all come back as an unavailable result.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class PosApi;

struct StoreCreditValidation {
    bool available = false; // the server says available and the balance is above 0
    QString customerId;     // always the id asked for
    double balance = 0;
    QString currency = QStringLiteral("MVR");
    std::optional<QString> message;

    StoreCreditValidation(bool available, QString customerId, double balance, QString currency,
                          std::optional<QString> message);

    // Throws RecordFormatException on a member of the wrong type.
    static StoreCreditValidation fromJson(const Json &body, const QString &customerId);
    static StoreCreditValidation invalid(QString customerId, std::optional<QString> message);
};

class StoreCreditRepository {
public:
    explicit StoreCreditRepository(std::shared_ptr<PosApi> api);

    // POST /api/v1/pos/store-credit with the id unchanged.
    QCoro::Task<StoreCreditValidation> validateStoreCredit(QString customerId);

private:
    std::shared_ptr<PosApi> m_api;
};

extern const Provider<std::shared_ptr<StoreCreditRepository>> storeCreditRepositoryProvider;

} // namespace kelvra
