#pragma once
// Server records are written once per record as a field list,
//     #define KELVRA_FOO_FIELDS(X) X(fieldName, "json_key", field::Kind) ...
// and these macros turn it into an immutable value: a `Fields` aggregate (built with
// designated initialisers), getters, copy-with, value equality, a hash and the text form
// "Foo(a: 1, b: null)", plus JSON reading and writing where the record has them. The field
// kind says how a JSON value is read and written, so keys, types and rules cannot drift apart.

#include "data/models/change.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kelvra {

// A map of flags that keeps the server's key order ("profile_incomplete").
using FlagMap = QList<std::pair<QString, bool>>;

// The value of `key`, or nullopt when the map has no such key.
std::optional<bool> flagOf(const FlagMap &map, const QString &key);

namespace record {

template<class T> struct IsOptional : std::false_type {};
template<class T> struct IsOptional<std::optional<T>> : std::true_type {};
template<class T> struct IsList : std::false_type {};
template<class T> struct IsList<QList<T>> : std::true_type {};
template<class T> struct IsPair : std::false_type {};
template<class A, class B> struct IsPair<std::pair<A, B>> : std::true_type {};
template<class T> struct IsSharedPtr : std::false_type {};
template<class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Text form of a field value: texts as they are, absent as null, date-times as ISO 8601,
// lists in brackets, maps in braces, records by their own toString, enumerations by the
// `enumText` found next to them.
QString text(const QString &value);
QString text(bool value);
QString text(int value);
QString text(std::int64_t value);
QString text(double value);
QString text(const QDateTime &value);
QString text(const Json &value);
template<class T> QString text(const T &value);

template<class T> QString text(const T &value)
{
    if constexpr (IsOptional<T>::value) {
        return value ? text(*value) : QStringLiteral("null");
    } else if constexpr (IsList<T>::value) {
        QStringList parts;
        for (const auto &element : value)
            parts << text(element);
        const bool isMap = IsPair<typename T::value_type>::value;
        return (isMap ? QStringLiteral("{") : QStringLiteral("[")) +
               parts.join(QStringLiteral(", ")) +
               (isMap ? QStringLiteral("}") : QStringLiteral("]"));
    } else if constexpr (IsPair<T>::value) {
        return text(value.first) + QStringLiteral(": ") + text(value.second);
    } else if constexpr (std::is_enum_v<T>) {
        return enumText(value);
    } else {
        return value.toString();
    }
}

template<class T> std::size_t hashOf(const T &value)
{
    if constexpr (IsOptional<T>::value) {
        return value ? qHashMulti(1, hashOf(*value)) : std::size_t{0};
    } else if constexpr (IsList<T>::value) {
        std::size_t seed = value.size();
        for (const auto &element : value)
            seed = qHashMulti(seed, hashOf(element));
        return seed;
    } else if constexpr (IsPair<T>::value) {
        return qHashMulti(0, hashOf(value.first), hashOf(value.second));
    } else if constexpr (IsSharedPtr<T>::value) {
        return ::qHash(static_cast<const void *>(value.get()));
    } else if constexpr (std::is_enum_v<T>) {
        return ::qHash(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, Json>) {
        return ::qHash(QByteArray::fromStdString(value.dump()));
    } else if constexpr (requires { value.hash(); }) {
        return value.hash();
    } else {
        // Qt's overloads and ours both: a kelvra::qHash declared earlier must not hide Qt's.
        using ::qHash;
        return qHash(value);
    }
}

// "UserModel.name: expected a text"
[[noreturn]] void fail(const QString &where, const QString &problem);

// No key twice in one record: its members are written without looking for an earlier one.
template<std::size_t N> constexpr bool distinctKeys(const std::string_view (&keys)[N])
{
    for (std::size_t a = 0; a < N; ++a)
        for (std::size_t b = a + 1; b < N; ++b)
            if (keys[a] == keys[b])
                return false;
    return true;
}

} // namespace record

// Field kinds. Each gives the C++ type, its initial value, and (for records read from or
// written to JSON) `read(member, where)` and `write(value)`. A missing key reads as null.
namespace field {

template<class T> struct Plain {
    using type = T;
    static T initial() { return T{}; }
};

// Any value through IdConverter: a number gives its digits, null the empty text.
struct Id : Plain<QString> {
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value);
};

// A JSON string; anything else fails the record.
struct Text : Plain<QString> {
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value);
};

// A JSON string, null or missing; another type fails the record.
struct OptionalText : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &where);
    static Json write(const std::optional<QString> &value);
};

// Null or missing is absent; otherwise an ISO 8601 text that must parse.
struct DateTime : Plain<std::optional<QDateTime>> {
    static std::optional<QDateTime> read(const Json &value, const QString &where);
    static Json write(const std::optional<QDateTime> &value);
};

// A compile-time text, so a field kind can carry its default ("0.00").
template<std::size_t N> struct Literal {
    constexpr Literal(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            value[i] = text[i];
    }
    char value[N];
};

// A JSON string; null or missing is `Default`; another type fails the record.
template<Literal Default> struct TextOr : Plain<QString> {
    static QString initial() { return QString::fromUtf8(Default.value); }
    static QString read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return initial();
        return Text::read(value, where);
    }
    static Json write(const QString &value) { return Text::write(value); }
};

// A JSON object taken over unchanged, or null; another type fails the record.
struct OptionalJsonObject : Plain<std::optional<Json>> {
    static std::optional<Json> read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return std::nullopt;
        if (!value.is_object())
            record::fail(where, QStringLiteral("expected an object"));
        return value;
    }
    static Json write(const std::optional<Json> &value) { return value ? *value : Json(nullptr); }
};

// A JSON boolean; null or missing is false; another type fails the record.
struct Flag : Plain<bool> {
    static bool read(const Json &value, const QString &where);
    static Json write(bool value);
};

// A JSON boolean; null or missing is `Default`; another type fails the record.
template<bool Default> struct FlagOr : Plain<bool> {
    static bool initial() { return Default; }
    static bool read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return Default;
        if (!value.is_boolean())
            record::fail(where, QStringLiteral("expected a flag"));
        return value.get<bool>();
    }
    static Json write(bool value) { return value; }
};

// A JSON boolean that must be there.
struct RequiredFlag : Plain<bool> {
    static bool read(const Json &value, const QString &where);
    static Json write(bool value);
};

// Any JSON number, truncated toward zero; null or missing is absent; another type fails.
struct TruncatedOptionalInt : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &value);
};

// Any JSON number, truncated toward zero; null or missing is `Default`; another type fails.
template<std::int64_t Default> struct IntOr : Plain<std::int64_t> {
    static std::int64_t initial() { return Default; }
    static std::int64_t read(const Json &value, const QString &where)
    {
        return TruncatedOptionalInt::read(value, where).value_or(Default);
    }
    static Json write(std::int64_t value) { return value; }
};

// Lenient readers that never fail, through the converters next to Json.
struct NullableId : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        return NullableIdConverter::fromJson(value);
    }
    static Json write(const std::optional<QString> &value)
    {
        return NullableIdConverter::toJson(value);
    }
};

struct NullableInt : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &)
    {
        return NullableIntConverter::fromJson(value);
    }
    static Json write(const std::optional<std::int64_t> &value)
    {
        return NullableIntConverter::toJson(value);
    }
};

// A quantity or a rate: a number, or a text holding one; anything else is 0. Money is read
// by the amount kinds below.
struct Real : Plain<double> {
    static double read(const Json &value, const QString &)
    {
        return DoubleConverter::fromJson(value);
    }
    static Json write(double value) { return DoubleConverter::toJson(value); }
};

// As Real, but unreadable is absent.
struct NullableReal : Plain<std::optional<double>> {
    static std::optional<double> read(const Json &value, const QString &)
    {
        return NullableDoubleConverter::fromJson(value);
    }
    static Json write(const std::optional<double> &value)
    {
        return NullableDoubleConverter::toJson(value);
    }
};

// Money, held as whole cents: a JSON number, or a text holding one, rounded once by toCents,
// so 12.345 and "12.345" are both 1235. Null or missing is 0 (the optional kinds: absent).
// A value beyond ±kMaxMoneyAmount fails the record, and so does a negative one where the
// kind is unsigned. A value that is there but no readable number ("abc", "nan", true, [])
// fails a strict kind; a lenient one reads it as 0 (absent), for fields a server fills
// loosely and no sum depends on. The getter is cents; a record's money getter wraps them
// in Money with the record's currency. Writers give the real once, at the JSON edge.
enum class AmountSign { any, unsignedOnly };
enum class AmountText { strict, lenient };

namespace detail {
std::optional<std::int64_t> readAmount(const Json &value, const QString &where, AmountSign sign,
                                       AmountText text);
Json writeAmount(std::int64_t cents);
} // namespace detail

template<AmountSign S, AmountText T> struct AmountOf : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where)
    {
        return detail::readAmount(value, where, S, T).value_or(0);
    }
    static Json write(std::int64_t cents) { return detail::writeAmount(cents); }
};

template<AmountSign S, AmountText T> struct OptionalAmountOf : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where)
    {
        return detail::readAmount(value, where, S, T);
    }
    static Json write(const std::optional<std::int64_t> &cents)
    {
        return cents ? detail::writeAmount(*cents) : Json(nullptr);
    }
};

// The cents of a JSON number or numeric text within the shop's range (and not below 0 where
// `sign` is unsigned); none for null, anything unreadable or out of range. For readers that
// answer a bad amount their own way rather than failing the record.
std::optional<std::int64_t> amountCentsWithin(const Json &value, AmountSign sign = AmountSign::any);

using Amount = AmountOf<AmountSign::any, AmountText::strict>;
using UnsignedAmount = AmountOf<AmountSign::unsignedOnly, AmountText::strict>;
using LenientAmount = AmountOf<AmountSign::any, AmountText::lenient>;
using OptionalAmount = OptionalAmountOf<AmountSign::any, AmountText::strict>;
using OptionalUnsignedAmount = OptionalAmountOf<AmountSign::unsignedOnly, AmountText::strict>;
using OptionalLenientAmount = OptionalAmountOf<AmountSign::any, AmountText::lenient>;

// A price in cents: null or missing is 0 (absent for the nullable one). One that is there but
// no readable number ("abc", "nan", true, []), below 0 or beyond kMaxMoneyAmount fails the
// record: no shop sells at it, and a cart's sums could not hold it.
using Price = UnsignedAmount;
using NullablePrice = OptionalUnsignedAmount;

// A count or quantity: a JSON number (a real truncated toward zero) or a text holding one;
// null or missing is 0. Below 0, beyond `Max`, or there but unreadable fails the record, so
// a sum of counts cannot overflow.
namespace detail {
std::int64_t readCount(const Json &value, const QString &where, std::int64_t max);
} // namespace detail

template<std::int64_t Max> struct CountUpTo : Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where)
    {
        return detail::readCount(value, where, Max);
    }
    static Json write(std::int64_t value) { return value; }
};

// A line's quantity, up to kMaxLineQuantity; an order's count of lines or a page's total.
using LineQuantity = CountUpTo<1'000'000>;
using Count = CountUpTo<1'000'000'000>;

// A quantity that may be fractional (a weighed line): a JSON number or a text holding one;
// unreadable is 0 (the optional kind: absent). Beyond ±`Max` fails the record, so the sums and
// products made of it stay in reach; a negative one is read (a line taken back).
namespace detail {
std::optional<double> readDecimalQuantity(const Json &value, const QString &where,
                                          std::int64_t max);
} // namespace detail

template<std::int64_t Max> struct DecimalQuantityUpTo : Plain<double> {
    static double read(const Json &value, const QString &where)
    {
        return detail::readDecimalQuantity(value, where, Max).value_or(0.0);
    }
    static Json write(double value) { return DoubleConverter::toJson(value); }
};

template<std::int64_t Max> struct OptionalDecimalQuantityUpTo : Plain<std::optional<double>> {
    static std::optional<double> read(const Json &value, const QString &where)
    {
        return detail::readDecimalQuantity(value, where, Max);
    }
    static Json write(const std::optional<double> &value)
    {
        return NullableDoubleConverter::toJson(value);
    }
};

// A line's quantity, up to kMaxLineQuantity either way.
using DecimalQuantity = DecimalQuantityUpTo<1'000'000>;
using OptionalDecimalQuantity = OptionalDecimalQuantityUpTo<1'000'000>;

// A JSON boolean or null (absent); another type fails the record.
struct OptionalFlag : Plain<std::optional<bool>> {
    static std::optional<bool> read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return std::nullopt;
        return RequiredFlag::read(value, where);
    }
    static Json write(const std::optional<bool> &value)
    {
        return value ? Json(*value) : Json(nullptr);
    }
};

// A list whose elements must all be texts; null or missing is empty.
struct StrictTextList : Plain<QStringList> {
    static QStringList read(const Json &value, const QString &where);
    static Json write(const QStringList &value);
};

// A list read leniently through StringListConverter.
struct TextList : Plain<QStringList> {
    static QStringList read(const Json &value, const QString &where);
    static Json write(const QStringList &value);
};

// An object of booleans, or null.
struct OptionalFlagMap : Plain<std::optional<FlagMap>> {
    static std::optional<FlagMap> read(const Json &value, const QString &where);
    static Json write(const std::optional<FlagMap> &value);
};

// A nested record that must be an object.
template<class R> struct Record : Plain<R> {
    static R read(const Json &value, const QString &where)
    {
        if (!value.is_object())
            record::fail(where, QStringLiteral("expected an object"));
        return R::fromJson(value);
    }
    static Json write(const R &value) { return value.toJson(); }
};

// A nested record, or null.
template<class R> struct OptionalRecord : Plain<std::optional<R>> {
    static std::optional<R> read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return std::nullopt;
        return Record<R>::read(value, where);
    }
    static Json write(const std::optional<R> &value)
    {
        return value ? value->toJson() : Json(nullptr);
    }
};

// A list of nested records, each an object; null or missing is empty.
template<class R> struct RecordList : Plain<QList<R>> {
    static QList<R> read(const Json &value, const QString &where)
    {
        QList<R> out;
        if (value.is_null())
            return out;
        if (!value.is_array())
            record::fail(where, QStringLiteral("expected a list"));
        for (const Json &element : value)
            out << Record<R>::read(element, where);
        return out;
    }
    static Json write(const QList<R> &value)
    {
        Json out = Json::array();
        out.get_ref<Json::array_t &>().reserve(std::size_t(value.size()));
        for (const R &element : value)
            out.push_back(element.toJson());
        return out;
    }
};

} // namespace field
} // namespace kelvra

// ---- in the class body -------------------------------------------------------------------
#define KELVRA_RECORD_FIELD(name, key, Kind) typename Kind::type name = Kind::initial();
#define KELVRA_RECORD_CHANGE(name, key, Kind) ::kelvra::Change<typename Kind::type> name{};
#define KELVRA_RECORD_GETTER(name, key, Kind)                                                      \
    const typename Kind::type &name() const                                                        \
    {                                                                                              \
        return m_fields.name;                                                                      \
    }

// Declares Fields, Changes, the constructors, the getters and copyWith. The class itself
// declares `private: Fields m_fields;` and whichever of equality, hash, text and JSON it has.
#define KELVRA_RECORD_MEMBERS(Name, FIELDS)                                                        \
    KELVRA_RECORD_MEMBERS_WITH(Name, FIELDS, bool operator==(const Fields &) const = default;)

// The same for a record that holds a list of a record declared after it (options that hold
// groups of options): the fields' equality is declared here and defaulted in the source file
// with KELVRA_DEFINE_RECORD_FIELDS_EQUALITY, where both are complete (clang judges an in-class
// default at once, and a list of an incomplete type has no equality yet).
#define KELVRA_RECORD_MEMBERS_NESTED(Name, FIELDS)                                                 \
    KELVRA_RECORD_MEMBERS_WITH(Name, FIELDS, bool operator==(const Fields &) const;)
#define KELVRA_DEFINE_RECORD_FIELDS_EQUALITY(Name)                                                 \
    bool Name::Fields::operator==(const Fields &) const = default;

#define KELVRA_RECORD_MEMBERS_WITH(Name, FIELDS, EQUALITY)                                         \
    struct Fields {                                                                                \
        FIELDS(KELVRA_RECORD_FIELD)                                                                \
        EQUALITY                                                                                   \
    };                                                                                             \
    struct Changes {                                                                               \
        FIELDS(KELVRA_RECORD_CHANGE)                                                               \
    };                                                                                             \
    Name() = default;                                                                              \
    explicit Name(Fields fields)                                                                   \
        : m_fields(std::move(fields))                                                              \
    {}                                                                                             \
    FIELDS(KELVRA_RECORD_GETTER)                                                                   \
    const Fields &fields() const                                                                   \
    {                                                                                              \
        return m_fields;                                                                           \
    }                                                                                              \
    Name copyWith(const Changes &changes) const;

// Declares value equality over all fields, hash() and toString().
#define KELVRA_RECORD_VALUE(Name)                                                                  \
    bool operator==(const Name &other) const                                                       \
    {                                                                                              \
        return m_fields == other.m_fields;                                                         \
    }                                                                                              \
    std::size_t hash() const;                                                                      \
    QString toString() const;

// After the class: Qt's hash, so records can key a QHash or a state-container family.
#define KELVRA_RECORD_QHASH(Name)                                                                  \
    inline std::size_t qHash(const Name &value, std::size_t seed = 0)                              \
    {                                                                                              \
        return qHashMulti(seed, value.hash());                                                     \
    }

// ---- in the source file ------------------------------------------------------------------
#define KELVRA_RECORD_APPLY(name, key, Kind) changes.name.applyTo(fields.name);
#define KELVRA_RECORD_HASH(name, key, Kind)                                                        \
    seed = qHashMulti(seed, ::kelvra::record::hashOf(m_fields.name));
#define KELVRA_RECORD_TEXT(name, key, Kind)                                                        \
    parts << QStringLiteral(#name ": ") + ::kelvra::record::text(m_fields.name);
#define KELVRA_RECORD_READ(name, key, Kind)                                                        \
    fields.name = Kind::read(::kelvra::json::member(json, key), where + QStringLiteral(key));
#define KELVRA_RECORD_WRITE(name, key, Kind) json[key] = Kind::write(m_fields.name);
#define KELVRA_RECORD_APPEND(name, key, Kind) members.emplace_back(key, Kind::write(m_fields.name));
#define KELVRA_RECORD_KEY(name, key, Kind) std::string_view(key),

#define KELVRA_DEFINE_RECORD_COPY(Name, FIELDS)                                                    \
    Name Name::copyWith(const Changes &changes) const                                              \
    {                                                                                              \
        Fields fields = m_fields;                                                                  \
        FIELDS(KELVRA_RECORD_APPLY)                                                                \
        return Name(std::move(fields));                                                            \
    }

#define KELVRA_DEFINE_RECORD_VALUE(Name, FIELDS)                                                   \
    std::size_t Name::hash() const                                                                 \
    {                                                                                              \
        std::size_t seed = 0;                                                                      \
        FIELDS(KELVRA_RECORD_HASH)                                                                 \
        return seed;                                                                               \
    }                                                                                              \
    QString Name::toString() const                                                                 \
    {                                                                                              \
        QStringList parts;                                                                         \
        FIELDS(KELVRA_RECORD_TEXT)                                                                 \
        return QStringLiteral(#Name "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');    \
    }

// `static Name fromJson(const Json &json)`: the whole record fails when one field does.
#define KELVRA_DEFINE_RECORD_FROM_JSON(Name, FIELDS)                                               \
    Name Name::fromJson(const ::kelvra::Json &json)                                                \
    {                                                                                              \
        const QString where = QStringLiteral(#Name ".");                                           \
        if (!json.is_object())                                                                     \
            ::kelvra::record::fail(QStringLiteral(#Name), QStringLiteral("expected an object"));   \
        Fields fields;                                                                             \
        FIELDS(KELVRA_RECORD_READ)                                                                 \
        return Name(std::move(fields));                                                            \
    }

// `Json toJson() const`: the same keys in the same order, absent values as null.
#define KELVRA_DEFINE_RECORD_TO_JSON(Name, FIELDS)                                                 \
    ::kelvra::Json Name::toJson() const                                                            \
    {                                                                                              \
        static constexpr std::string_view keys[] = {FIELDS(KELVRA_RECORD_KEY)};                    \
        static_assert(::kelvra::record::distinctKeys(keys), #Name " names a key twice");           \
        ::kelvra::Json json = ::kelvra::Json::object();                                            \
        /* Each member appended in place, with room for all first: a growing object copies the     \
           members it holds, and the object's own insert looks for the key among them. */          \
        auto &members = json.get_ref<::kelvra::Json::object_t &>();                                \
        members.reserve(std::size(keys));                                                          \
        FIELDS(KELVRA_RECORD_APPEND)                                                               \
        return json;                                                                               \
    }
