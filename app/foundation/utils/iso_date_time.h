#pragma once
// ISO 8601 date-times as the retail backend writes them (the writer, toLocalIso8601, is in
// text_utils.h).

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// A date or date-time, with no blanks around it: a year of four to six digits (optionally
// signed), month and day, each optionally after "-" ("2025-05-01", "20250501"); then
// optionally "T" or a blank and hours, optional minutes and seconds (each optionally after
// ":") with an optional fraction after "." or ","; then, after a time, optionally a blank and
// "Z"/"z" or a signed offset of hours and optional minutes. Without a zone the fields are local
// time; with one the result is that moment in UTC. Anything else, or a day that does not
// exist, gives none.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

// Such a moment as a server sends it ("2026-12-25T19:30:00Z"), blanks around it ignored, told in
// local time as every page tells a moment (formatDateTime): "26 Dec 2026, 00:30". None for a
// text that is no moment; formatMomentText gives the text as sent instead.
std::optional<QString> formatMoment(const QString &serverText);
QString formatMomentText(const QString &serverText);

} // namespace kelvra
