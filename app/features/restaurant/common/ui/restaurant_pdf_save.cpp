#include "features/restaurant/common/ui/restaurant_pdf_save.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/file_save.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QFileInfo>

namespace kelvra {

PdfSaveOutcome savePdfInChosenFolder(const std::optional<QString> &chosen, const QByteArray &pdf,
                                     const QString &extension)
{
    PdfSaveOutcome outcome;
    if (!chosen)
        return outcome;
    const QFileInfo place(*chosen);
    const QString name = cleanFileName(place.fileName(), extension);
    try {
        outcome.saved = saveUniqueFile(place.absolutePath(), name, pdf);
    } catch (const AppException &error) {
        outcome.failure = error.message();
    }
    return outcome;
}

void showPdfSaveOutcome(QWidget *parent, const PdfSaveOutcome &outcome, const QString &savedText)
{
    if (outcome.failure) {
        SnackBarOptions options;
        options.tone = SnackBarTone::error;
        SnackBar::show(parent, *outcome.failure, options);
    } else if (outcome.saved) {
        SnackBar::show(parent, savedText + QFileInfo(*outcome.saved).fileName());
    }
}

} // namespace kelvra
