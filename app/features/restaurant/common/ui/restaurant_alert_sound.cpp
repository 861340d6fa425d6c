#include "features/restaurant/common/ui/restaurant_alert_sound.h"

#include <QtWidgets/QApplication>

namespace kelvra {
namespace {

class RestaurantSystemAlertSound final : public AlertSound {
public:
    void play() override { QApplication::beep(); }
};

} // namespace

std::shared_ptr<AlertSound> systemAlertSound()
{
    return std::make_shared<RestaurantSystemAlertSound>();
}

} // namespace kelvra
