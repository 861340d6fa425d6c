#pragma once
// The one JSON type of the application, and the lenient field converters that records use to
// read numbers, identifiers and lists in whatever form the backends send them.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <variant>

// Compiled once, in json.cpp: most translation units use the type, and each would otherwise
// generate its member functions again (about 5% of a batch's compile).
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace kelvra {

using Json = nlohmann::ordered_json;

// Converters: each `fromJson` never throws; `toJson` hands the value back unchanged.
struct IdConverter {
    static QString fromJson(const Json &value);
    static Json toJson(const QString &value) { return value.toStdString(); }
};

struct NullableIdConverter {
    static std::optional<QString> fromJson(const Json &value);
    static Json toJson(const std::optional<QString> &value);
};

struct IntConverter {
    static std::int64_t fromJson(const Json &value);
    static Json toJson(std::int64_t value) { return value; }
};

struct NullableIntConverter {
    static std::optional<std::int64_t> fromJson(const Json &value);
    static Json toJson(const std::optional<std::int64_t> &value);
};

struct DoubleConverter {
    static double fromJson(const Json &value);
    static Json toJson(double value) { return value; }
};

struct NullableDoubleConverter {
    static std::optional<double> fromJson(const Json &value);
    static Json toJson(const std::optional<double> &value);
};

// An integer stays an integer and a real a real, so "2" and "2.0" keep their form.
using Number = std::variant<std::int64_t, double>;
double numberToDouble(const Number &n);

struct NumConverter {
    static Number fromJson(const Json &value);
    static Json toJson(const Number &value);
};

struct StringListConverter {
    static QStringList fromJson(const Json &value);
    static Json toJson(const QStringList &value);
};

namespace json {

// Text form of any scalar JSON value as the backends mean it: strings unquoted, numbers in
// their shortest form, booleans as true/false, null as "null".
QString textOf(const Json &value);

// Strict decimal parsers behind the converters: no "inf"/"nan", no grouping, no hex.
std::optional<std::int64_t> parseIntegerText(const QString &text);
std::optional<double> parseRealText(const QString &text);

// Member access that never throws: a missing key, or a value that is not an object, gives null.
const Json &member(const Json &object, std::string_view key);
// A copy of an object; anything else an empty object.
Json objectOrEmpty(const Json &value);

QString toQString(const Json &value); // textOf for strings, "" for null
Json fromQString(const QString &value);
Json fromOptionalQString(const std::optional<QString> &value); // null when absent

// A server answer's "message" when it is a non-empty text, otherwise the fallback.
QString messageOr(const Json &answer, const QString &fallback);

// Containers nested deeper than this are refused: no answer or stored value comes near it,
// and what reads a tree may recurse.
inline constexpr int kMaxNesting = 128;

// Parses text into a tree in the text's key order, in time linear in its size; gives a
// discarded value (is_discarded()) instead of throwing, also for nesting past kMaxNesting,
// which stops the parse there.
Json parse(const QByteArray &text);
Json parse(const QString &text);
// As parse(); `tooDeep` tells refused nesting from text that is not JSON.
Json parse(const QByteArray &text, bool &tooDeep);
QByteArray dump(const Json &value);

// Equality for kept server objects: key order does not count and 1 equals 1.0.
bool contentEqual(const Json &a, const Json &b);
// Agrees with contentEqual (and so with Json's own, order-sensitive equality).
std::size_t contentHash(const Json &value);

} // namespace json
} // namespace kelvra
