#pragma once
// The platform's standard alert, played when new kitchen tickets or guest requests arrive.

#include <memory>

namespace kelvra {

class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;
};

// QApplication::beep: the desktop's alert sound.
std::shared_ptr<AlertSound> systemAlertSound();

} // namespace kelvra
