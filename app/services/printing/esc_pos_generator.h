#pragma once
// ESC/POS bytes of plain-text tickets and of the drawer kick. The only place text tickets are
// encoded; stateless, so one instance may serve any number of jobs.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace kelvra {

// The value of n in ESC a n.
enum class PosAlign { left = 0, center = 1, right = 2 };

class EscPosGenerator {
public:
    // Initialise, align, the text, three line feeds, full cut. Line breaks are the caller's;
    // a caller that must not cut removes the trailing 1D 56 00.
    QByteArray generateText(const QString &text, PosAlign align = PosAlign::left) const;

    // Pin 2 then pin 5, each 50 ms on and 500 ms off; no initialise and no cut.
    QByteArray openCashDrawer() const;

private:
    static QByteArray initialize();
    static QByteArray setAlign(PosAlign align);
    // Latin-1 when every character fits; otherwise ASCII with "?" for every other code
    // unit (the printer's code page is unknown, so one misfit spoils the whole text).
    // Control characters other than the line feed are dropped.
    static QByteArray encodeText(const QString &text);
    static QByteArray feed();
    static QByteArray cut();
};

} // namespace kelvra
