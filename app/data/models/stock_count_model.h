#pragma once
// Stock counts: the count history, one stored count with its lines, the body of a count being
// submitted and the server's answer with the variances. Numbers are JSON numbers only: a
// figure sent as text fails the whole read.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

#define KELVRA_STOCK_COUNT_SUMMARY_FIELDS(X)                                                       \
    X(countId, "count_id", ::kelvra::field::Text)                                                  \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(lineCount, "line_count", ::kelvra::field::IntOr<0>)                                          \
    X(netVariance, "net_variance", ::kelvra::field::StockFigure)                                   \
    X(reversedLines, "reversed_lines", ::kelvra::field::IntOr<0>)

class StockCountSummary {
public:
    KELVRA_RECORD_MEMBERS(StockCountSummary, KELVRA_STOCK_COUNT_SUMMARY_FIELDS)
    KELVRA_RECORD_VALUE(StockCountSummary)
    static StockCountSummary fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_DETAIL_LINE_FIELDS(X)                                                   \
    X(adjustmentId, "adjustment_id", ::kelvra::field::OptionalText)                                \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(expected, "expected", ::kelvra::field::StockFigure)                                          \
    X(counted, "counted", ::kelvra::field::StockFigure)                                            \
    X(variance, "variance", ::kelvra::field::StockFigure)                                          \
    X(reversed, "reversed", ::kelvra::field::Flag)                                                 \
    X(reversedAt, "reversed_at", ::kelvra::field::OptionalText)

class StockCountDetailLine {
public:
    KELVRA_RECORD_MEMBERS(StockCountDetailLine, KELVRA_STOCK_COUNT_DETAIL_LINE_FIELDS)
    KELVRA_RECORD_VALUE(StockCountDetailLine)
    static StockCountDetailLine fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_DETAIL_FIELDS(X)                                                        \
    X(countId, "count_id", ::kelvra::field::Text)                                                  \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(user, "user", ::kelvra::field::OptionalJsonObject)                                           \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(reversedLines, "reversed_lines", ::kelvra::field::IntOr<0>)                                  \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockCountDetailLine>)

class StockCountDetail {
public:
    KELVRA_RECORD_MEMBERS(StockCountDetail, KELVRA_STOCK_COUNT_DETAIL_FIELDS)
    KELVRA_RECORD_VALUE(StockCountDetail)
    static StockCountDetail fromJson(const Json &json);
    Json toJson() const;

    // The user's "name" entry when it is a text.
    std::optional<QString> userName() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_LINE_REQUEST_FIELDS(X)                                                  \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(countedQuantity, "counted_quantity", ::kelvra::field::StockFigure)                           \
    X(expectedOnHand, "expected_on_hand", ::kelvra::field::OptionalStockFigure)                    \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)

class StockCountLineRequest {
public:
    KELVRA_RECORD_MEMBERS(StockCountLineRequest, KELVRA_STOCK_COUNT_LINE_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(StockCountLineRequest)
    Json toJson() const;

private:
    Fields m_fields;
};

// Always the three keys, an absent value as null. No mode: a count states the new on hand.
#define KELVRA_STOCK_COUNT_REQUEST_FIELDS(X)                                                       \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockCountLineRequest>)

class StockCountRequest {
public:
    KELVRA_RECORD_MEMBERS(StockCountRequest, KELVRA_STOCK_COUNT_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(StockCountRequest)
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_RESULT_LINE_FIELDS(X)                                                   \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(expected, "expected", ::kelvra::field::StockFigure)                                          \
    X(counted, "counted", ::kelvra::field::StockFigure)                                            \
    X(variance, "variance", ::kelvra::field::StockFigure)                                          \
    X(adjustmentId, "adjustment_id", ::kelvra::field::OptionalText)

class StockCountResultLine {
public:
    KELVRA_RECORD_MEMBERS(StockCountResultLine, KELVRA_STOCK_COUNT_RESULT_LINE_FIELDS)
    KELVRA_RECORD_VALUE(StockCountResultLine)
    static StockCountResultLine fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_RESPONSE_FIELDS(X)                                                      \
    X(countId, "count_id", ::kelvra::field::Text)                                                  \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(totalLines, "total_lines", ::kelvra::field::IntOr<0>)                                        \
    X(totalVariance, "total_variance", ::kelvra::field::StockFigure)                               \
    X(absoluteVariance, "absolute_variance", ::kelvra::field::StockFigure)                         \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockCountResultLine>)

class StockCountResponse {
public:
    KELVRA_RECORD_MEMBERS(StockCountResponse, KELVRA_STOCK_COUNT_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(StockCountResponse)
    static StockCountResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_REVERSAL_LINE_FIELDS(X)                                                 \
    X(adjustmentId, "adjustment_id", ::kelvra::field::Text)                                        \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(counted, "counted", ::kelvra::field::StockFigure)                                            \
    X(varianceReversed, "variance_reversed", ::kelvra::field::StockFigure)

class StockCountReversalLine {
public:
    KELVRA_RECORD_MEMBERS(StockCountReversalLine, KELVRA_STOCK_COUNT_REVERSAL_LINE_FIELDS)
    KELVRA_RECORD_VALUE(StockCountReversalLine)
    static StockCountReversalLine fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_COUNT_REVERSAL_RESULT_FIELDS(X)                                               \
    X(countId, "count_id", ::kelvra::field::Text)                                                  \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockCountReversalLine>)

class StockCountReversalResult {
public:
    KELVRA_RECORD_MEMBERS(StockCountReversalResult, KELVRA_STOCK_COUNT_REVERSAL_RESULT_FIELDS)
    KELVRA_RECORD_VALUE(StockCountReversalResult)
    static StockCountReversalResult fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

// What a reversal hands to the new count at the right location: where the reversed count was
// taken, and its reversed lines to count again.
struct StockCountPrefill {
    QString locationName;
    QList<StockCountReversalLine> lines;

    // The count's location name, else "the counted location".
    static StockCountPrefill fromReversal(const StockCountReversalResult &result);
    bool operator==(const StockCountPrefill &) const = default;
};

KELVRA_RECORD_QHASH(StockCountReversalLine)
KELVRA_RECORD_QHASH(StockCountReversalResult)
KELVRA_RECORD_QHASH(StockCountSummary)
KELVRA_RECORD_QHASH(StockCountDetailLine)
KELVRA_RECORD_QHASH(StockCountDetail)
KELVRA_RECORD_QHASH(StockCountLineRequest)
KELVRA_RECORD_QHASH(StockCountRequest)
KELVRA_RECORD_QHASH(StockCountResultLine)
KELVRA_RECORD_QHASH(StockCountResponse)

} // namespace kelvra
