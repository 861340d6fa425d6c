#pragma once
// Quotations on the retail backend: the answers unwrapped and read into records. Nothing is
// cached or retried here; every failure (transport, status, an answer that cannot be read)
// reaches the caller. The register saves a cart with `create` and fetches the PDF; the
// quotation screens use the rest.

#include "data/models/paginated_result.h"
#include "data/models/quotation_model.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class QuotationsApi;

class QuotationsRepository {
public:
    explicit QuotationsRepository(std::shared_ptr<QuotationsApi> api);

    // One page of 25. "data" missing or null is an empty page; one unreadable quotation fails
    // the page.
    QCoro::Task<PaginatedResult<QuotationModel>> list(std::optional<QuotationStatus> status,
                                                      std::optional<QString> search,
                                                      bool expiringSoon, int page);
    // The statistics document: "data" when it is an object, else the whole answer.
    QCoro::Task<Json> stats();
    QCoro::Task<QuotationModel> get(QString id);
    // `idempotencyKey` is made once per editor opening or register save, so a retried
    // request does not make a second quotation.
    QCoro::Task<QuotationModel> create(Json body, QString idempotencyKey);
    QCoro::Task<QuotationModel> update(QString id, Json body);
    QCoro::Task<> remove(QString id);
    QCoro::Task<QuotationModel> send(QString id);
    QCoro::Task<> resend(QString id);
    QCoro::Task<QuotationModel> accept(QString id);
    // An absent or empty reason is not sent.
    QCoro::Task<QuotationModel> decline(QString id, std::optional<QString> reason);
    QCoro::Task<QuotationModel> approve(QString id);
    QCoro::Task<QuotationModel> rejectApproval(QString id);
    QCoro::Task<QuotationModel> submitForApproval(QString id);
    // The answer's "data" object as it came (the new public link among it).
    QCoro::Task<Json> regenerateToken(QString id);
    // The copy. The key is kept by the caller until a definite answer.
    QCoro::Task<QuotationModel> duplicate(QString id, QString idempotencyKey);
    // The converted quotation must read; the order must be there. The key as for duplicate.
    QCoro::Task<QuotationConvertResult> convertToOrder(QString id, QString idempotencyKey);
    QCoro::Task<QByteArray> downloadPdf(QString id);
    // "data": a list of objects, each as it came.
    QCoro::Task<QList<Json>> activity(QString id);
    // "send", "decline" or "delete"; the answer's "data" object, else the whole answer.
    QCoro::Task<Json> bulk(QString action, QStringList ids, std::optional<QString> reason);

private:
    std::shared_ptr<QuotationsApi> m_api;
};

// Store-scoped.
extern const Provider<std::shared_ptr<QuotationsRepository>> quotationsRepositoryProvider;

} // namespace kelvra
