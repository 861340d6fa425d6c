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
    // The fast reader looks no further than the object: what follows it is the tree's to refuse.
    qsizetype end = text.size();
    while (end > 0 && QChar::isSpace(uchar(text[end - 1])))
        --end;
    if (end == 0 || text[end - 1] != '}')
        throw StoredProductMembersFallback{};
    thread_local ondemand::parser parser;
    thread_local std::string padded;
    padded.assign(text.constData(), std::size_t(text.size()));
    padded.resize(padded.size() + simdjson::SIMDJSON_PADDING);
    ondemand::document document;
    storedMembersCheck(
        parser.iterate(padded.data(), std::size_t(text.size()), padded.size()).get(document));
    ondemand::object object;
    if (document.get_object().get(object))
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

} // namespace

Json storedProductMembers(const QByteArray &text)
{
    try {
        return storedProductMembersFast(text);
    } catch (const StoredProductMembersFallback &) {
        return storedProductMembersOfTree(text);
    }
}

} // namespace kelvra
