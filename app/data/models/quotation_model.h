#pragma once
// A quotation on the retail backend, as far as the till reads one: the record's id and its
// number. The quotations area adds its other fields here.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

namespace kelvra {

#define KELVRA_QUOTATION_FIELDS(X)                                                                 \
    X(id, "id", field::Id)                                                                         \
    X(quotationNumber, "quotation_number", field::Id)

class QuotationModel {
public:
    KELVRA_RECORD_MEMBERS(QuotationModel, KELVRA_QUOTATION_FIELDS)
    KELVRA_RECORD_VALUE(QuotationModel)
    static QuotationModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

} // namespace kelvra
