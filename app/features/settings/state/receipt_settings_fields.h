#pragma once
// The receipt settings screen's controls, read from and written to the stored settings by
// key: what a switch, a choice, a text, a list or a number shows, and the one-key change each
// sends. The values are read as the screen always showed them: a switch is on only for true,
// a text only from a JSON string.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

bool receiptSettingFlag(const Json &stored, const QString &key);
// The text of a string value, else none.
std::optional<QString> receiptSettingText(const Json &stored, const QString &key);
std::optional<QString> receiptSocialHandle(const Json &stored, const QString &network);
// Each element's text form; none for a value that is no list.
QStringList receiptSettingLines(const Json &stored, const QString &key);
// An integer value, else 0.
int receiptSettingNumber(const Json &stored, const QString &key);

// A typed text as sent: null for none.
Json receiptTextValue(const std::optional<QString> &text);
// A multi-line text as sent: the text, or its lines (receiptTextLines) as a list.
Json receiptMultiLineValue(const QString &text, bool asList);

Json receiptFlagChange(const QString &key, bool on);
Json receiptChoiceChange(const QString &key, const QString &value);
Json receiptTextChange(const QString &key, const std::optional<QString> &text);
// Only this network: the others are not sent.
Json receiptSocialChange(const QString &network, const std::optional<QString> &text);
Json receiptMultiLineChange(const QString &key, const QString &text, bool asList);

// The text of "paper_size" in a settings object.
QString receiptPaperSize(const Json &settings);

} // namespace kelvra
