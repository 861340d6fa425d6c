#pragma once
// The restaurant cash drawer's reads: each answer's "data" object read into the drawer's
// records. Writes stay with the drawer API: their answers are only checked, then the drawer is
// read again.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class CashDrawerApi;

inline constexpr const char *kCashDrawerInvalidAnswerMessage = "Invalid cash drawer response.";

// An answer's "data", which must be an object: FormatException kCashDrawerInvalidAnswerMessage.
Json cashDrawerData(const Json &answer);

class CashDrawerRepository {
public:
    explicit CashDrawerRepository(std::shared_ptr<CashDrawerApi> api);

    // FormatException for a "data" that is no object, and what the records' readers throw.
    QCoro::Task<CashDrawerConfiguration> configuration();
    QCoro::Task<DenominationPreset> denominations();
    QCoro::Task<CashDrawerSessionRead> currentSession(std::optional<QString> terminalId);
    // FormatException kCashDrawerHistoryInvalidMessage for a "data" without its list or a
    // readable "meta.last_page".
    QCoro::Task<CashDrawerHistoryPage> history(std::optional<QDate> startDate, int page,
                                               std::optional<QString> status,
                                               std::optional<QDate> endDate);

private:
    std::shared_ptr<CashDrawerApi> m_api;
};

} // namespace kelvra
