#include "services/printing/restaurant/preparation_ticket_text.h"

#include "foundation/utils/clock.h"
#include "services/printing/esc_pos_generator.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

namespace kelvra {

namespace {

QString preparationTicketTimeStamp(Clock &clock)
{
    const std::int64_t micros = clock.nowMicrosSinceEpoch();
    std::int64_t millis = micros / 1000;
    int extraMicros = int(micros % 1000);
    if (extraMicros < 0) {
        extraMicros += 1000;
        --millis;
    }
    QString stamp = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (extraMicros != 0)
        stamp += QStringLiteral("%1").arg(extraMicros, 3, 10, QChar(u'0'));
    return stamp;
}

} // namespace

QStringList wrapPreparationTicketText(const QString &text, int width)
{
    qsizetype indent = 0;
    while (indent < text.size() && text.at(indent) == u' ')
        ++indent;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList words = text.mid(indent).split(whiteSpace, Qt::SkipEmptyParts);

    QStringList lines;
    QString current = text.left(indent);
    bool holdsWord = false;
    for (const QString &word : words) {
        if (holdsWord && current.size() + 1 + word.size() > width) {
            lines << current;
            current = word;
        } else {
            if (holdsWord)
                current += u' ';
            current += word;
        }
        holdsWord = true;
        while (current.size() > width) {
            lines << current.left(width);
            current = current.mid(width);
        }
    }
    if (holdsWord)
        lines << current;
    return lines;
}

QString formatPreparationTicket(const PreparationPrintJob &job, PaperWidth width, Clock &clock)
{
    const int chars = paperWidthCharsPerLine(width);
    const QString separator(chars, u'-');
    QStringList lines;
    lines << (job.kind == PreparationPrintKind::addition ? QStringLiteral("ADDITIONS")
                                                         : QStringLiteral("NEW PREPARATION"));
    if (job.isReprint)
        lines << QStringLiteral("*** MANUAL REPRINT ***");
    lines << QStringLiteral("Order ") + job.orderNumber;
    if (job.stationName && !job.stationName->isEmpty())
        lines << *job.stationName;
    if (job.stationId && !job.stationId->isEmpty())
        lines << QStringLiteral("Station ID: ") + *job.stationId;
    lines << separator;
    for (const PreparationPrintItem &item : job.items) {
        lines << wrapPreparationTicketText(
            QString::number(item.quantity) + QStringLiteral(" x ") + item.name, chars);
        for (const PreparationPrintModifier &modifier : item.modifiers) {
            QString text = QStringLiteral("  - ") + modifier.name;
            if (modifier.quantity != 1)
                text += QStringLiteral(" x") + QString::number(modifier.quantity);
            lines << wrapPreparationTicketText(text, chars);
        }
        const QString notes = item.notes.value_or(QString()).trimmed();
        if (!notes.isEmpty())
            lines << wrapPreparationTicketText(QStringLiteral("  NOTE: ") + notes, chars);
    }
    const QString ticketNotes = job.ticketNotes.value_or(QString()).trimmed();
    if (!ticketNotes.isEmpty()) {
        lines << separator;
        lines << wrapPreparationTicketText(QStringLiteral("ORDER NOTE: ") + ticketNotes, chars);
    }
    lines << separator;
    lines << preparationTicketTimeStamp(clock);
    return lines.join(u'\n');
}

QByteArray preparationTicketBytes(const QString &text,
                                  const PreparationPrinterDestination &destination)
{
    QByteArray bytes = EscPosGenerator().generateText(text, PosAlign::left);
    const qsizetype size = bytes.size();
    if (!destination.autoCut && size >= 3 && bytes.at(size - 3) == 29 && bytes.at(size - 2) == 86)
        bytes.chop(3);
    return bytes;
}

} // namespace kelvra
