#include "features/restaurant/staff/state/schedule_label.h"

#include <QtCore/QStringList>

namespace kelvra {

QString scheduleLabel(const QString &wireValue)
{
    QString spaced = wireValue;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace kelvra
