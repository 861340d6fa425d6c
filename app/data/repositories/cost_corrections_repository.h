#pragma once
// Cost corrections: the server's preview of new variant costs and the apply of exactly that
// preview through its single-use token. Neither call carries a retry key.

#include "data/models/cost_correction_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class InventoryApi;

class CostCorrectionsRepository {
public:
    explicit CostCorrectionsRepository(std::shared_ptr<InventoryApi> api);

    QCoro::Task<CostCorrectionPreview> preview(QList<CostCorrectionItem> items);
    // A refusal raises the client's failure, with its status (409 or 410 for a token that is
    // spent or no longer current).
    QCoro::Task<CostCorrectionApplyResult> apply(QString previewToken, QString reason);

private:
    std::shared_ptr<InventoryApi> m_api;
};

} // namespace kelvra
