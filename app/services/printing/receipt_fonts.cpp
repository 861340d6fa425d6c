#include "services/printing/receipt_fonts.h"

#include <QtCore/QStringList>
#include <QtGui/QFontDatabase>

#include <mutex>
#include <stdexcept>

namespace kelvra::receipt_fonts {

namespace {

struct ReceiptFontFamilies {
    QString mono = QStringLiteral("Liberation Mono");
    QString sans = QStringLiteral("Liberation Sans");
    QString serif = QStringLiteral("Liberation Serif");
};

const ReceiptFontFamilies &registeredReceiptFonts()
{
    static ReceiptFontFamilies families;
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList faces = {QStringLiteral("Regular"), QStringLiteral("Bold"),
                                   QStringLiteral("Italic")};
        for (QString *family : {&families.mono, &families.sans, &families.serif}) {
            const QString file = QString(*family).remove(u' ');
            for (const QString &face : faces) {
                const int id = QFontDatabase::addApplicationFont(
                    QStringLiteral(":/kelvra/receipt_fonts/%1-%2.ttf").arg(file, face));
                const QStringList names = QFontDatabase::applicationFontFamilies(id);
                if (!names.isEmpty())
                    *family = names.first();
            }
        }
    });
    return families;
}

} // namespace

QString familyFor(const QString &fontFamily)
{
    if (fontFamily == QLatin1String("monospace"))
        return registeredReceiptFonts().mono;
    if (fontFamily == QLatin1String("sans"))
        return registeredReceiptFonts().sans;
    if (fontFamily == QLatin1String("serif"))
        return registeredReceiptFonts().serif;
    throw std::invalid_argument(
        QStringLiteral("Unsupported receipt font family: %1").arg(fontFamily).toStdString());
}

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace kelvra::receipt_fonts
