#pragma once
// The rules typed fields of the settings and storefront forms are checked with before anything
// is sent. Each gives the sentence shown beside the field, or none when the text is taken;
// blank is taken by every rule but the required one (the field is then left to its default).

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// "<label> is required." when `text` is blank.
std::optional<QString> requiredTextError(const QString &text, const QString &label);

// "#" and six hex digits, either case, surrounding blanks ignored.
std::optional<QString> hexColourError(const QString &text);

// A CSS length: a number, alone or with px, rem, em or %; above 0, or not below 0 when
// `zeroAllowed` (a corner radius may be square).
std::optional<QString> cssSizeError(const QString &text, bool zeroAllowed);

// The storefront's link rule, the one the navigation menu keeps: a store path ("/products",
// never "//host"), a fragment ("#top"), an http or https address with a host, a mailto: or
// tel: address. Anything else (javascript:, data:, file:, a bare host, a blank inside) is
// refused.
std::optional<QString> storefrontLinkError(const QString &text);

} // namespace kelvra
