#include "services/scanner_input.h"

namespace kelvra::ScannerInput {

std::optional<QString> normalize(const QString &raw, int minimumLength, const QString &prefix,
                                 const QString &suffix)
{
    QString text = raw.trimmed();
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    text = text.trimmed();
    if (text.size() < minimumLength)
        return std::nullopt;
    return text;
}

bool isRapidSequence(const QList<qint64> &stampsMicroseconds, std::chrono::microseconds maximumGap)
{
    if (stampsMicroseconds.size() < 2)
        return false;
    for (qsizetype i = 1; i < stampsMicroseconds.size(); ++i) {
        const qint64 gap = stampsMicroseconds[i] - stampsMicroseconds[i - 1];
        if (gap < 0 || gap > maximumGap.count())
            return false;
    }
    return true;
}

} // namespace kelvra::ScannerInput
