#pragma once
// An extra field the store asks for on a sale (or, with the same rules, on a customer), its
// check, and the till's state of entered values and their errors.

#include "data/models/location_model.h"
#include "data/models/record_fields.h"

#include <QtCore/QMap>

#include <optional>

namespace kelvra {

enum class CustomFieldType { text, textarea, email, number, date, select };

// "text", "textarea", ...; an unknown, null or missing value reads as text.
QString enumText(CustomFieldType type);
CustomFieldType customFieldTypeOf(const Json &value);

namespace field {

struct CustomFieldTypeKind : Plain<CustomFieldType> {
    static CustomFieldType initial() { return CustomFieldType::text; }
    static CustomFieldType read(const Json &value, const QString &)
    {
        return customFieldTypeOf(value);
    }
    static Json write(CustomFieldType value) { return enumText(value).toStdString(); }
};

} // namespace field

#define KELVRA_ORDER_CUSTOM_FIELD_FIELDS(X)                                                        \
    X(key, "key", field::Text)                                                                     \
    X(label, "label", field::Text)                                                                 \
    X(type, "type", field::CustomFieldTypeKind)                                                    \
    X(options, "options", field::StrictTextList)                                                   \
    X(placeholder, "placeholder", field::OptionalText)                                             \
    X(required, "required", field::FlagOr<false>)                                                  \
    X(showOnCheckout, "show_on_checkout", field::FlagOr<true>)                                     \
    X(showOnPos, "show_on_pos", field::FlagOr<true>)

class OrderCustomFieldModel {
public:
    KELVRA_RECORD_MEMBERS(OrderCustomFieldModel, KELVRA_ORDER_CUSTOM_FIELD_FIELDS)
    KELVRA_RECORD_VALUE(OrderCustomFieldModel)
    static OrderCustomFieldModel fromJson(const Json &json);
    Json toJson() const;

    // None when the value is acceptable, else the text shown under the field. The value is
    // checked as entered: an e-mail with a trailing blank fails.
    std::optional<QString> validate(const std::optional<QString> &value) const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(OrderCustomFieldModel)

class OrderCustomFieldsState {
public:
    QList<OrderCustomFieldModel> fields; // every definition, in server order
    QMap<QString, QString> values;       // what the cashier entered, by field key
    QMap<QString, QString> errors;       // the current error of each invalid field
    bool isLoading = false;
    std::optional<QString> errorMessage; // the last failed load
    bool isLoaded = false;

    // The fields shown on the till; every till operation works on these only.
    QList<OrderCustomFieldModel> posFields() const;
    bool hasFields() const;
    // [{"name": key, "value": trimmed value}] for every till field with a non-blank value.
    Json toNoteAttributes() const;

    bool operator==(const OrderCustomFieldsState &) const = default;
};

// The store's extra customer fields from their answer: "data.custom_fields", entries that are
// not objects skipped. FormatException for a "data" or list of the wrong kind.
QList<OrderCustomFieldModel> customerFieldsFromAnswer(const Json &answer);

} // namespace kelvra
