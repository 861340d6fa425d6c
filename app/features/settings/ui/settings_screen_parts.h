#pragma once
// The pieces every device settings screen lays out with: section headings, muted explanation
// lines and cards.

#include <QtCore/QString>

class QFrame;
class QLabel;
class QWidget;

namespace kelvra {

QLabel *settingsHeading(const QString &text, QWidget *parent);
// Wraps; muted by the style sheet.
QLabel *settingsMutedLine(const QString &text, QWidget *parent);
QFrame *settingsCard(QWidget *parent);

} // namespace kelvra
