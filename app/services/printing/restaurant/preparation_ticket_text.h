#pragma once
// A kitchen ticket as the station's printer gets it: plain text laid out to the roll's
// characters per line, then the ESC/POS text ticket of those lines.

#include "data/models/printing/paper_width.h"
#include "data/models/restaurant/preparation_print_models.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

class Clock;

// The lines of one logical line at `width` characters: words move whole to the next line,
// a word longer than the width is cut every `width` characters, and only the first line keeps
// the text's leading spaces (they count towards the width). Nothing for a text without words.
QStringList wrapPreparationTicketText(const QString &text, int width);

// Header, order and station, the items with their modifiers and notes, the order note and the
// time of formatting (local, milliseconds, microseconds when there are any), one line feed
// between lines and none at the end. The time is read from `clock` now, so a reprint shows
// its own.
QString formatPreparationTicket(const PreparationPrintJob &job, PaperWidth width, Clock &clock);

// The left-aligned ESC/POS text ticket of `text`; without the final cut when the
// destination's auto_cut is off.
QByteArray preparationTicketBytes(const QString &text,
                                  const PreparationPrinterDestination &destination);

} // namespace kelvra
