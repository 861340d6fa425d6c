#pragma once
// One entry of a quotation's activity, as the server wrote it: the title from "event" (else
// "action") and the moment from "created_at" (else "at"). A text is taken as it is, another
// value as its JSON text, and neither as empty.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct QuotationActivityEntry {
    QString title;
    QString at;

    static QuotationActivityEntry fromJson(const Json &entry);
    static QList<QuotationActivityEntry> listFromJson(const QList<Json> &entries);
    bool operator==(const QuotationActivityEntry &) const = default;
};

} // namespace kelvra
