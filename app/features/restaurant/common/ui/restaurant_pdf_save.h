#pragma once
// Saving a previewed PDF where the user chose: only the chosen folder counts, and a file
// already there stays as it was; the document goes in under a clean name of its own,
// "check_7 (1).pdf" when taken.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace kelvra {

struct PdfSaveOutcome {
    std::optional<QString> saved;
    std::optional<QString> failure;
};

// Nothing saved nor failed without a chosen path.
PdfSaveOutcome savePdfInChosenFolder(const std::optional<QString> &chosen, const QByteArray &pdf,
                                     const QString &extension);
// The failure as an error snack bar, or "<savedText><file name>" once saved.
void showPdfSaveOutcome(QWidget *parent, const PdfSaveOutcome &outcome, const QString &savedText);

} // namespace kelvra
