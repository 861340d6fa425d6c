#include "data/models/order_custom_field_model.h"

#include "foundation/errors/exceptions.h"
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

namespace kelvra {

namespace {

constexpr qsizetype kOrderCustomFieldMaxLength = 1000;

struct CustomFieldTypeName {
    CustomFieldType type;
    const char *text;
};
constexpr CustomFieldTypeName kCustomFieldTypeNames[] = {
    {CustomFieldType::text, "text"},   {CustomFieldType::textarea, "textarea"},
    {CustomFieldType::email, "email"}, {CustomFieldType::number, "number"},
    {CustomFieldType::date, "date"},   {CustomFieldType::select, "select"},
};

bool customFieldIsDate(const QString &value)
{
    static const QRegularExpression plainDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (plainDate.match(value).hasMatch())
        return true;
    if (QDate::fromString(value, Qt::ISODate).isValid())
        return true;
    return QDateTime::fromString(value, Qt::ISODateWithMs).isValid() ||
           QDateTime::fromString(value, Qt::ISODate).isValid();
}

} // namespace

QString enumText(CustomFieldType type)
{
    for (const auto &name : kCustomFieldTypeNames) {
        if (name.type == type)
            return QString::fromLatin1(name.text);
    }
    return QStringLiteral("text");
}

CustomFieldType customFieldTypeOf(const Json &value)
{
    if (!value.is_string())
        return CustomFieldType::text;
    const QString text = json::toQString(value);
    for (const auto &name : kCustomFieldTypeNames) {
        if (text == QLatin1String(name.text))
            return name.type;
    }
    return CustomFieldType::text;
}

std::optional<QString> OrderCustomFieldModel::validate(const std::optional<QString> &value) const
{
    const bool blank = !value || value->trimmed().isEmpty();
    if (blank && m_fields.required)
        return m_fields.label + QStringLiteral(" is required");
    if (blank)
        return std::nullopt;

    const QString &entered = *value;
    switch (m_fields.type) {
    case CustomFieldType::text:
    case CustomFieldType::textarea:
        if (entered.size() > kOrderCustomFieldMaxLength)
            return QStringLiteral("Maximum 1000 characters allowed");
        break;
    case CustomFieldType::email: {
        static const QRegularExpression email(
            QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
        if (!email.match(entered).hasMatch())
            return QStringLiteral("Please enter a valid email address");
        break;
    }
    case CustomFieldType::number:
        // No "inf" or "nan": a number field holds a number.
        if (!json::parseRealText(entered))
            return QStringLiteral("Please enter a valid number");
        break;
    case CustomFieldType::date:
        if (!customFieldIsDate(entered))
            return QStringLiteral("Please enter a valid date (YYYY-MM-DD)");
        break;
    case CustomFieldType::select:
        if (!m_fields.options.isEmpty() && !m_fields.options.contains(entered))
            return QStringLiteral("Please select a valid option");
        break;
    }
    return std::nullopt;
}

KELVRA_DEFINE_RECORD_COPY(OrderCustomFieldModel, KELVRA_ORDER_CUSTOM_FIELD_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderCustomFieldModel, KELVRA_ORDER_CUSTOM_FIELD_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OrderCustomFieldModel, KELVRA_ORDER_CUSTOM_FIELD_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderCustomFieldModel, KELVRA_ORDER_CUSTOM_FIELD_FIELDS)

QList<OrderCustomFieldModel> OrderCustomFieldsState::posFields() const
{
    QList<OrderCustomFieldModel> out;
    for (const OrderCustomFieldModel &definition : fields) {
        if (definition.showOnPos())
            out << definition;
    }
    return out;
}

bool OrderCustomFieldsState::hasFields() const
{
    for (const OrderCustomFieldModel &definition : fields) {
        if (definition.showOnPos())
            return true;
    }
    return false;
}

Json OrderCustomFieldsState::toNoteAttributes() const
{
    Json out = Json::array();
    for (const OrderCustomFieldModel &definition : posFields()) {
        const QString value = values.value(definition.key()).trimmed();
        if (value.isEmpty())
            continue;
        out.push_back(
            Json{{"name", definition.key().toStdString()}, {"value", value.toStdString()}});
    }
    return out;
}

QList<OrderCustomFieldModel> customerFieldsFromAnswer(const Json &answer)
{
    QList<OrderCustomFieldModel> fields;
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        return fields;
    if (!data.is_object())
        throw FormatException(QStringLiteral("Customer fields: \"data\" is not an object"));
    const Json &list = json::member(data, "custom_fields");
    if (list.is_null())
        return fields;
    if (!list.is_array())
        throw FormatException(QStringLiteral("Customer fields: \"custom_fields\" is not a list"));
    for (const Json &entry : list) {
        if (entry.is_object())
            fields.append(OrderCustomFieldModel::fromJson(entry));
    }
    return fields;
}

} // namespace kelvra
