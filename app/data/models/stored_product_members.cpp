#include "data/models/stored_product_members.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QChar>
#include <simdjson.h>

#include <string>
#include <string_view>

namespace kelvra {

namespace {

namespace ondemand = simdjson::ondemand;

// simdjson refuses what the tree reader accepts in a few corners (integers past 64 bits):
// such a text is read whole instead.
struct StoredProductMembersFallback {};

void storedMembersCheck(simdjson::error_code error)
{
    if (error)
        throw StoredProductMembersFallback{};
}

// Opens a stored product's text as an object into `document`, on this thread's parser; false
// when it is JSON of another kind. The fast readers look no further than the object: what
// follows it is the tree's to refuse.
bool storedMembersObject(const QByteArray &text, ondemand::document &document,
                         ondemand::object &object)
{
    qsizetype end = text.size();
    while (end > 0 && QChar::isSpace(uchar(text[end - 1])))
        --end;
    if (end == 0 || text[end - 1] != '}')
        throw StoredProductMembersFallback{};
    thread_local ondemand::parser parser;
    thread_local std::string padded;
    padded.assign(text.constData(), std::size_t(text.size()));
    padded.resize(padded.size() + simdjson::SIMDJSON_PADDING);
    storedMembersCheck(
        parser.iterate(padded.data(), std::size_t(text.size()), padded.size()).get(document));
    return !document.get_object().get(object);
}

Json storedMemberValue(ondemand::value value)
{
    ondemand::json_type type;
    storedMembersCheck(value.type().get(type));
    switch (type) {
    case ondemand::json_type::null:
        return nullptr;
    case ondemand::json_type::boolean: {
        bool flag = false;
        storedMembersCheck(value.get_bool().get(flag));
        return flag;
    }
    case ondemand::json_type::string: {
        std::string_view text;
        storedMembersCheck(value.get_string().get(text));
        return std::string(text);
    }
    case ondemand::json_type::number: {
        ondemand::number_type kind;
        storedMembersCheck(value.get_number_type().get(kind));
        if (kind == ondemand::number_type::signed_integer) {
            std::int64_t number = 0;
            storedMembersCheck(value.get_int64().get(number));
            return number;
        }
        if (kind == ondemand::number_type::unsigned_integer) {
            std::uint64_t number = 0;
            storedMembersCheck(value.get_uint64().get(number));
            return number;
        }
        double number = 0;
        storedMembersCheck(value.get_double().get(number));
        return number;
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        storedMembersCheck(value.get_array().get(array));
        Json out = Json::array();
        for (auto element : array) {
            ondemand::value item;
            storedMembersCheck(element.get(item));
            out.push_back(storedMemberValue(item));
        }
        return out;
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        storedMembersCheck(value.get_object().get(object));
        Json out = Json::object();
        for (auto field : object) {
            std::string_view key;
            storedMembersCheck(field.unescaped_key().get(key));
            ondemand::value item;
            storedMembersCheck(field.value().get(item));
            out[std::string(key)] = storedMemberValue(item);
        }
        return out;
    }
    }
    throw StoredProductMembersFallback{};
}

bool storedProductKeyWanted(std::string_view key)
{
    return key == "id" || key == "title" || key == "vendor" || key == "product_type" ||
           key == "status" || key == "tags" || key == "collection_ids";
}

bool storedVariantKeyWanted(std::string_view key)
{
    return key == "title" || key == "sku" || key == "barcode" || key == "plu_code";
}

// The same members, taken from the whole tree.
Json storedProductMembersOfTree(const QByteArray &text)
{
    const Json parsed = json::parse(text);
    if (!parsed.is_object())
        throw FormatException(QStringLiteral("A stored product is not a JSON object"));
    Json out = Json::object();
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (storedProductKeyWanted(it.key())) {
            out[it.key()] = it.value();
        } else if (it.key() == "variants" && it.value().is_array()) {
            Json variants = Json::array();
            for (const Json &variant : it.value()) {
                if (!variant.is_object()) {
                    variants.push_back(variant);
                    continue;
                }
                Json kept = Json::object();
                for (auto member = variant.begin(); member != variant.end(); ++member) {
                    if (storedVariantKeyWanted(member.key()))
                        kept[member.key()] = member.value();
                }
                variants.push_back(std::move(kept));
            }
            out["variants"] = std::move(variants);
        } else if (it.key() == "variants") {
            out["variants"] = it.value();
        }
    }
    return out;
}

Json storedProductMembersFast(const QByteArray &text)
{
    ondemand::document document;
    ondemand::object object;
    if (!storedMembersObject(text, document, object))
        throw FormatException(QStringLiteral("A stored product is not a JSON object"));
    Json out = Json::object();
    for (auto field : object) {
        std::string_view key;
        storedMembersCheck(field.unescaped_key().get(key));
        ondemand::value value;
        storedMembersCheck(field.value().get(value));
        if (storedProductKeyWanted(key)) {
            out[std::string(key)] = storedMemberValue(value);
            continue;
        }
        if (key != "variants")
            continue;
        ondemand::json_type type;
        storedMembersCheck(value.type().get(type));
        if (type != ondemand::json_type::array) {
            out["variants"] = storedMemberValue(value);
            continue;
        }
        ondemand::array array;
        storedMembersCheck(value.get_array().get(array));
        Json variants = Json::array();
        for (auto element : array) {
            ondemand::value variant;
            storedMembersCheck(element.get(variant));
            ondemand::json_type variantType;
            storedMembersCheck(variant.type().get(variantType));
            if (variantType != ondemand::json_type::object) {
                variants.push_back(storedMemberValue(variant));
                continue;
            }
            ondemand::object members;
            storedMembersCheck(variant.get_object().get(members));
            Json kept = Json::object();
            for (auto member : members) {
                std::string_view memberKey;
                storedMembersCheck(member.unescaped_key().get(memberKey));
                if (!storedVariantKeyWanted(memberKey))
                    continue;
                ondemand::value memberValue;
                storedMembersCheck(member.value().get(memberValue));
                kept[std::string(memberKey)] = storedMemberValue(memberValue);
            }
            variants.push_back(std::move(kept));
        }
        out["variants"] = std::move(variants);
    }
    return out;
}

// The record's field rules over the members' tree.
ProductModel storedProductSlimOfMembers(const Json &parsed)
{
    const QString where = QStringLiteral("ProductModel.");
    const auto read = [&parsed, &where]<class Kind>(Kind, const char *key) {
        return Kind::read(json::member(parsed, key), where + QLatin1String(key));
    };
    QList<VariantModel> variants;
    const Json &variantList = json::member(parsed, "variants");
    if (!variantList.is_null() && !variantList.is_array())
        throw FormatException(QStringLiteral("A stored product's variants are not a list"));
    if (variantList.is_array()) {
        variants.reserve(qsizetype(variantList.size()));
        const QString variantWhere = QStringLiteral("VariantModel.");
        for (const Json &variant : variantList) {
            if (!variant.is_object())
                throw FormatException(QStringLiteral("A stored variant is not an object"));
            const auto text = [&variant, &variantWhere](const char *key) {
                return field::OptionalText::read(json::member(variant, key),
                                                 variantWhere + QLatin1String(key));
            };
            variants.append(VariantModel(VariantModel::Fields{
                .title = field::Text::read(json::member(variant, "title"),
                                           variantWhere + QLatin1String("title")),
                .sku = text("sku"),
                .barcode = text("barcode"),
                .pluCode = text("plu_code")}));
        }
    }
    return ProductModel(
        ProductModel::Fields{.id = read(field::Id{}, "id"),
                             .title = read(field::Text{}, "title"),
                             .vendor = read(field::OptionalText{}, "vendor"),
                             .productType = read(field::OptionalText{}, "product_type"),
                             .status = read(field::TextOrActive{}, "status"),
                             .tags = read(field::TextList{}, "tags"),
                             .variants = std::move(variants),
                             .collectionIds = read(field::StrictTextList{}, "collection_ids")});
}

QString storedSlimText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A text, or null as none; any other kind is the tree reader's to judge.
std::optional<QString> storedSlimOptionalText(ondemand::value value)
{
    ondemand::json_type type;
    storedMembersCheck(value.type().get(type));
    if (type == ondemand::json_type::null)
        return std::nullopt;
    if (type != ondemand::json_type::string)
        throw StoredProductMembersFallback{};
    std::string_view text;
    storedMembersCheck(value.get_string().get(text));
    return storedSlimText(text);
}

// A list of texts, or null as none.
QStringList storedSlimTextList(ondemand::value value)
{
    QStringList out;
    ondemand::json_type type;
    storedMembersCheck(value.type().get(type));
    if (type == ondemand::json_type::null)
        return out;
    if (type != ondemand::json_type::array)
        throw StoredProductMembersFallback{};
    ondemand::array array;
    storedMembersCheck(value.get_array().get(array));
    for (auto element : array) {
        ondemand::value item;
        storedMembersCheck(element.get(item));
        std::string_view text;
        if (item.get_string().get(text))
            throw StoredProductMembersFallback{};
        out.append(storedSlimText(text));
    }
    return out;
}

// Tags as field::TextList reads them: a text is split at its commas, each part trimmed and the
// empty ones left out.
QStringList storedSlimTags(ondemand::value value)
{
    ondemand::json_type type;
    storedMembersCheck(value.type().get(type));
    if (type != ondemand::json_type::string)
        return storedSlimTextList(value);
    std::string_view text;
    storedMembersCheck(value.get_string().get(text));
    QStringList out;
    for (const QString &part : storedSlimText(text).split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

VariantModel storedSlimVariant(ondemand::value value)
{
    ondemand::object members;
    if (value.get_object().get(members))
        throw StoredProductMembersFallback{};
    std::optional<QString> title;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    std::optional<QString> pluCode;
    for (auto member : members) {
        std::string_view key;
        storedMembersCheck(member.unescaped_key().get(key));
        ondemand::value item;
        storedMembersCheck(member.value().get(item));
        if (key == "title")
            title = storedSlimOptionalText(item);
        else if (key == "sku")
            sku = storedSlimOptionalText(item);
        else if (key == "barcode")
            barcode = storedSlimOptionalText(item);
        else if (key == "plu_code")
            pluCode = storedSlimOptionalText(item);
    }
    // A variant without a title is refused, which the tree reader says in its own words.
    if (!title)
        throw StoredProductMembersFallback{};
    return VariantModel(VariantModel::Fields{.title = std::move(*title),
                                             .sku = std::move(sku),
                                             .barcode = std::move(barcode),
                                             .pluCode = std::move(pluCode)});
}

ProductModel storedProductSlimFast(const QByteArray &text)
{
    ondemand::document document;
    ondemand::object object;
    if (!storedMembersObject(text, document, object))
        throw StoredProductMembersFallback{};
    // Each member as its last mention gives it, as the tree holds a repeated one.
    QString id;
    std::optional<QString> title;
    std::optional<QString> vendor;
    std::optional<QString> productType;
    std::optional<QString> status;
    QStringList tags;
    QStringList collectionIds;
    QList<VariantModel> variants;
    for (auto field : object) {
        std::string_view key;
        storedMembersCheck(field.unescaped_key().get(key));
        ondemand::value value;
        storedMembersCheck(field.value().get(value));
        if (key == "id") {
            // A number is an id by its digits, which the tree spells best.
            id = storedSlimOptionalText(value).value_or(QString());
        } else if (key == "title") {
            title = storedSlimOptionalText(value);
        } else if (key == "vendor") {
            vendor = storedSlimOptionalText(value);
        } else if (key == "product_type") {
            productType = storedSlimOptionalText(value);
        } else if (key == "status") {
            status = storedSlimOptionalText(value);
        } else if (key == "tags") {
            tags = storedSlimTags(value);
        } else if (key == "collection_ids") {
            collectionIds = storedSlimTextList(value);
        } else if (key == "variants") {
            variants.clear();
            ondemand::json_type type;
            storedMembersCheck(value.type().get(type));
            if (type == ondemand::json_type::null)
                continue;
            ondemand::array array;
            if (value.get_array().get(array))
                throw StoredProductMembersFallback{};
            for (auto element : array) {
                ondemand::value variant;
                storedMembersCheck(element.get(variant));
                variants.append(storedSlimVariant(variant));
            }
        }
    }
    // Without a title the product is refused: the tree reader says why.
    if (!title)
        throw StoredProductMembersFallback{};
    return ProductModel(
        ProductModel::Fields{.id = std::move(id),
                             .title = std::move(*title),
                             .vendor = std::move(vendor),
                             .productType = std::move(productType),
                             .status = status ? std::move(*status) : field::TextOrActive::initial(),
                             .tags = std::move(tags),
                             .variants = std::move(variants),
                             .collectionIds = std::move(collectionIds)});
}

} // namespace

ProductModel storedProductSlim(const QByteArray &text)
{
    try {
        return storedProductSlimFast(text);
    } catch (const StoredProductMembersFallback &) {
        return storedProductSlimOfMembers(storedProductMembers(text));
    }
}

Json storedProductMembers(const QByteArray &text)
{
    try {
        return storedProductMembersFast(text);
    } catch (const StoredProductMembersFallback &) {
        return storedProductMembersOfTree(text);
    }
}

} // namespace kelvra
