#pragma once
// A drawer session's X (mid-shift) or Z (end-of-session) report as this device draws it: the
// server's answer read into the report, the document's lines, and the PDF in A4 or Letter. The
// figures are the server's; the document only lays them out, every figure the server sent
// (zeros included), then the session's audit trail, flowing over as many pages as it needs.
// Widget-free: the PDF is painted with QPainter on QPdfWriter, so it may be built off the GUI
// thread.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

inline constexpr const char *kCashReportInvalidMessage = "Invalid cash reconciliation report.";

struct CashReport {
    // The Z report; else the X report.
    bool final = false;
    // The id the report was asked for.
    QString sessionId;
    // The figures under the reconciliation keys, in cents.
    CashDrawerFigures reconciliation;
    QString currency;
    // The session's "opened_at_local" and "closed_at_local" as written; empty without them.
    QString openedAt;
    QString closedAt;
    QString timezone;
    // The audit trail in the server's order, objects only; empty when the answer had no list.
    QList<CashDrawerMovement> transactions;
};

// The report from an X or Z answer's body: its "data" must be an object with a
// "reconciliation" object, a "session" object and a "currency" text, else AppException
// kCashReportInvalidMessage. A mistyped timezone reads empty, a missing transactions list as
// no activity; an amount beyond the shop's range fails the read (RecordFormatException).
CashReport readCashReport(const Json &answer, bool final, const QString &sessionId);

// The Z (`final`) or X report of `sessionId` as the selected restaurant's drawer answers it,
// read by readCashReport. `wanted` is asked once it is read: no longer wanted, the load ends
// with none and reads nothing more of `container`. Throws AppException when another
// restaurant was selected while it loaded, and whatever the request or the reading throws.
QCoro::Task<std::optional<CashReport>> loadCashReport(ProviderContainer &container, bool final,
                                                      QString sessionId,
                                                      std::function<bool()> wanted);

// "End-of-session cash report (Z)" / "Mid-shift cash report (X)".
QString cashReportHeading(bool final);

// "cash-z-<id>.pdf" / "cash-x-<id>.pdf" as a clean base name: a server's id never names a
// folder, a device or a second extension's place.
QString cashReportFileName(bool final, const QString &sessionId);

enum class CashReportPageFormat { a4, letter };

// "A4" / "Letter".
QString cashReportPageFormatName(CashReportPageFormat format);

struct CashReportPage {
    // In points.
    QSizeF size;
    double margin = 0;
};
// A4 595.28 × 841.89 pt with 2 cm margins; Letter 612 × 792 pt with 1 in margins.
CashReportPage cashReportPage(CashReportPageFormat format);

// One line of the document, top to bottom.
struct CashReportLine {
    enum class Kind {
        heading,
        text,
        // A label at the left edge and `amount` at the right.
        figure,
        // "Audit activity".
        section,
        // One movement of the audit trail.
        movement,
        gap,
    };
    Kind kind = Kind::text;
    QString text;
    QString amount;
    bool operator==(const CashReportLine &) const = default;
};

// The document's lines: the heading, "Session: ", "Currency: … | Timezone: …", "Opened: ", for
// a Z report "Closed: ", a gap, every figure present (zeros included) in key order, a gap,
// "Audit activity" and one line per movement: "<label> | <money> | <reason> | <staff name>".
QList<CashReportLine> cashReportLines(const CashReport &report);

struct CashReportPdf {
    QByteArray bytes;
    int pages = 0;
};

// The report laid out on `format`'s pages, text flowing onto a new page before it would cross
// the bottom margin. Safe on any thread.
CashReportPdf cashReportPdf(const CashReport &report, CashReportPageFormat format);

} // namespace kelvra
