#pragma once
// The pieces every device settings screen lays out with: section headings, muted explanation
// lines and cards.

#include <QtCore/QString>

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kelvra {

QLabel *settingsHeading(const QString &text, QWidget *parent);
// Wraps; muted by the style sheet.
QLabel *settingsMutedLine(const QString &text, QWidget *parent);
QFrame *settingsCard(QWidget *parent);

// A settings page that scrolls: its body and the body's column, with the page's margins.
struct SettingsScrollPage {
    QScrollArea *scroll = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *column = nullptr;
};
SettingsScrollPage settingsScrollPage(QWidget *parent, int spacing);
// A page holding only a centred busy ring, while the settings are first read.
QWidget *settingsLoadingPage(QWidget *parent, int ringSize);

} // namespace kelvra
