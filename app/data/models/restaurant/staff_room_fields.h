#pragma once
// Field kinds of the staff room's records (shifts, scheduling, the time clock, staff
// operations). Those answers are shown as the server words them and never fail a screen: a
// value of an unexpected kind reads as nothing rather than failing the record.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace kelvra {
namespace field {
namespace staff_room {

// Any value but null as its text (objects and lists as written); null or missing is absent.
struct LooseText : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        if (value.is_null())
            return std::nullopt;
        return json::textOf(value);
    }
};

// As LooseText, with null or missing as the empty text.
struct LooseTextOrEmpty : Plain<QString> {
    static QString read(const Json &value, const QString &where)
    {
        return LooseText::read(value, where).value_or(QString());
    }
};

// A string, number or flag as its text; anything else is empty.
struct ScalarText : Plain<QString> {
    static QString read(const Json &value, const QString &)
    {
        if (value.is_string() || value.is_number() || value.is_boolean())
            return json::textOf(value);
        return QString();
    }
};

// A JSON string; anything else is absent.
struct StringOnly : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        if (!value.is_string())
            return std::nullopt;
        return QString::fromStdString(value.get_ref<const std::string &>());
    }
};

// The strings of a list, in order; other elements and a value that is no list are dropped.
struct Strings : Plain<QStringList> {
    static QStringList read(const Json &value, const QString &)
    {
        QStringList out;
        if (!value.is_array())
            return out;
        for (const Json &element : value)
            if (element.is_string())
                out << QString::fromStdString(element.get_ref<const std::string &>());
        return out;
    }
};

// There and not null.
struct IsPresent : Plain<bool> {
    static bool read(const Json &value, const QString &) { return !value.is_null(); }
};

// Anything but the flag false is true (a missing value too).
struct NotFalse : Plain<bool> {
    static bool read(const Json &value, const QString &) { return value != Json(false); }
};

// The text "daily".
struct IsDaily : Plain<bool> {
    static bool read(const Json &value, const QString &) { return value == Json("daily"); }
};

// The flag true; anything else (a text "true" too) is false.
struct IsTrue : Plain<bool> {
    static bool read(const Json &value, const QString &) { return value == Json(true); }
};

// A JSON number above 0 as written ("30", "7.5"); anything else is absent.
struct PositiveNumberText : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        if (!value.is_number() || !(value.get<double>() > 0))
            return std::nullopt;
        return json::textOf(value);
    }
};

// A JSON number truncated toward zero, held within an int; anything else is absent.
struct WholeNumber : Plain<std::optional<int>> {
    static std::optional<int> read(const Json &value, const QString &);
};

// The objects of a list read as records; other elements and a value that is no list are
// dropped.
template<class R> struct Records : Plain<QList<R>> {
    static QList<R> read(const Json &value, const QString &)
    {
        QList<R> out;
        if (!value.is_array())
            return out;
        for (const Json &element : value)
            if (element.is_object())
                out.append(R::fromJson(element));
        return out;
    }
};

// A value that is there, as a key two values share exactly when they are the same JSON
// value: a text and a number never match, 1 matches 1.0. Null or missing is absent.
struct ComparableValue : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &);
};

// The whole object (under the empty key) read as another record.
template<class R> struct Whole : Plain<R> {
    static R read(const Json &value, const QString &) { return R::fromJson(value); }
};

} // namespace staff_room
} // namespace field

namespace staff_room {

// The text of the first value under `keys`, in order, that is not null and whose text form is
// not empty (blanks count, numbers by their digits); none when there is none.
std::optional<QString> pickText(const Json &map, std::initializer_list<const char *> keys);
// The member under `key`; "staff.first_name" names a key of the nested "staff" object, and
// the empty key the object itself.
const Json &member(const Json &json, std::string_view key);
// The first member under `keys` that is not null; null when none is.
const Json &firstPresent(const Json &map, std::initializer_list<const char *> keys);
// The objects of a list, each copied (anything else dropped); empty for anything else.
QList<Json> objectsOf(const Json &list);
// The count under `key` of the answer's "data", else of the answer: 0 when absent, a number
// truncated and held within an int; none when it is there but no number.
std::optional<int> countOf(const Json &answer, const char *key);
// The objects of the answer's "data" list, else of its `fallback` list.
QList<Json> listOf(const Json &answer, const char *fallback);
// Each object of the answer's list (as listOf) read as a record.
template<class R> QList<R> recordsOf(const Json &answer, const char *fallback)
{
    QList<R> out;
    for (const Json &object : listOf(answer, fallback))
        out.append(R::fromJson(object));
    return out;
}

} // namespace staff_room
} // namespace kelvra

// `static Name fromJson(const Json &)` of a staff room record: every field read by its kind
// from its key (a dotted key from the nested object); never throws.
#define KELVRA_STAFF_ROOM_RECORD_READ(name, key, Kind)                                             \
    fields.name = Kind::read(::kelvra::staff_room::member(json, key), where);
#define KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(Name, FIELDS)                                           \
    Name Name::fromJson(const ::kelvra::Json &json)                                                \
    {                                                                                              \
        const QString where = QStringLiteral(#Name ".");                                           \
        Fields fields;                                                                             \
        FIELDS(KELVRA_STAFF_ROOM_RECORD_READ)                                                      \
        return Name(std::move(fields));                                                            \
    }
