#pragma once
// The rows of versions shown by the update dialog and the forced-update screen.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace kelvra {

// Each row is a caption and a version ("Unknown" when absent); the last row is highlighted.
QWidget *updateVersionBox(const QList<QPair<QString, std::optional<QString>>> &rows,
                          QWidget *parent = nullptr);
// "What's New" with the notes in a scrolling box, or nothing when they are not shown.
QWidget *releaseNotesSection(const std::optional<QString> &notes, int maxHeight,
                             QWidget *parent = nullptr);

} // namespace kelvra
