#pragma once
// The rules of the editor's vendor, product type and tag fields, apart from their widgets.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The known names that contain the input (trimmed, letter case ignored), in the known list's
// order, leaving out `taken` (exact comparison); an empty input suggests nothing.
QStringList productFieldSuggestions(const QStringList &known, const QString &input,
                                    const QStringList &taken = {});

// Adds the trimmed text to the tags unless it is there already (exact comparison). False when
// the text is blank: the input keeps what it holds; true when the input is to be cleared.
// `added` tells whether the list changed.
bool commitProductTag(QStringList &tags, const QString &text, bool *added = nullptr);

// A typed or pasted text that ends with a comma commits what comes before that last comma;
// a comma inside it belongs to the tag.
std::optional<QString> productTagBeforeTrailingComma(const QString &input);

} // namespace kelvra
