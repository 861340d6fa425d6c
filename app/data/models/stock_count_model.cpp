#include "data/models/stock_count_model.h"

namespace kelvra {

#define KELVRA_DEFINE_STOCK_COUNT_RECORD(Name, FIELDS)                                             \
    KELVRA_DEFINE_RECORD_COPY(Name, FIELDS)                                                        \
    KELVRA_DEFINE_RECORD_VALUE(Name, FIELDS)                                                       \
    KELVRA_DEFINE_RECORD_TO_JSON(Name, FIELDS)

KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountSummary, KELVRA_STOCK_COUNT_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountSummary, KELVRA_STOCK_COUNT_SUMMARY_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountDetailLine, KELVRA_STOCK_COUNT_DETAIL_LINE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountDetailLine, KELVRA_STOCK_COUNT_DETAIL_LINE_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountDetail, KELVRA_STOCK_COUNT_DETAIL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountDetail, KELVRA_STOCK_COUNT_DETAIL_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountLineRequest, KELVRA_STOCK_COUNT_LINE_REQUEST_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountRequest, KELVRA_STOCK_COUNT_REQUEST_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountResultLine, KELVRA_STOCK_COUNT_RESULT_LINE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountResultLine, KELVRA_STOCK_COUNT_RESULT_LINE_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountResponse, KELVRA_STOCK_COUNT_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountResponse, KELVRA_STOCK_COUNT_RESPONSE_FIELDS)

KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountReversalLine, KELVRA_STOCK_COUNT_REVERSAL_LINE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountReversalLine, KELVRA_STOCK_COUNT_REVERSAL_LINE_FIELDS)
KELVRA_DEFINE_STOCK_COUNT_RECORD(StockCountReversalResult,
                                 KELVRA_STOCK_COUNT_REVERSAL_RESULT_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockCountReversalResult, KELVRA_STOCK_COUNT_REVERSAL_RESULT_FIELDS)

StockCountPrefill StockCountPrefill::fromReversal(const StockCountReversalResult &result)
{
    const std::optional<QString> &name = result.locationName();
    return StockCountPrefill{
        name && !name->isEmpty() ? *name : QStringLiteral("the counted location"), result.items()};
}

std::optional<QString> StockCountDetail::userName() const
{
    if (!m_fields.user)
        return std::nullopt;
    const Json &name = json::member(*m_fields.user, "name");
    if (!name.is_string())
        return std::nullopt;
    return json::toQString(name);
}

} // namespace kelvra
