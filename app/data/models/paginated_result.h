#pragma once
// One page of a server list and where it stands in the whole list. Every paged list of the
// retail backend answers {"data": [...], "meta": {...}} and is read the same way.

#include "data/models/record_format_exception.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <utility>

namespace kelvra {

class PaginatedMeta {
public:
    PaginatedMeta() = default;
    PaginatedMeta(std::int64_t currentPage, std::int64_t lastPage, std::int64_t total)
        : m_currentPage(currentPage)
        , m_lastPage(lastPage)
        , m_total(total)
    {}

    // Null or missing gives the defaults; each member must be a number or absent (reals are
    // truncated), anything else fails the read.
    static PaginatedMeta fromJson(const Json &json);

    std::int64_t currentPage() const { return m_currentPage; }
    std::int64_t lastPage() const { return m_lastPage; }
    std::int64_t total() const { return m_total; }
    bool hasMore() const { return m_currentPage < m_lastPage; }

private:
    std::int64_t m_currentPage = 1;
    std::int64_t m_lastPage = 1;
    std::int64_t m_total = 0;
};

template<class T> class PaginatedResult {
public:
    PaginatedResult() = default;
    PaginatedResult(QList<T> data, PaginatedMeta meta)
        : m_data(std::move(data))
        , m_meta(meta)
    {}

    // The answer's "data" list (null or missing: empty; every element an object read by
    // T::fromJson) and its "meta" object. One bad element fails the whole page.
    static PaginatedResult fromAnswer(const Json &answer)
    {
        const Json &data = json::member(answer, "data");
        QList<T> records;
        if (!data.is_null()) {
            if (!data.is_array())
                throw RecordFormatException(QStringLiteral("page data: expected a list"));
            for (const Json &element : data) {
                if (!element.is_object())
                    throw RecordFormatException(QStringLiteral("page data: expected an object"));
                records.append(T::fromJson(element));
            }
        }
        return PaginatedResult(std::move(records),
                               PaginatedMeta::fromJson(json::member(answer, "meta")));
    }

    const QList<T> &data() const { return m_data; }
    const PaginatedMeta &meta() const { return m_meta; }

private:
    QList<T> m_data;
    PaginatedMeta m_meta;
};

} // namespace kelvra
