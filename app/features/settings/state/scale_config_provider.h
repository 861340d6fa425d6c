#pragma once
// This device's scale settings as the scale settings screen saves them: JSON text under
// "scale_config" in the device cache. Nothing else reads them: the screen hands the scale
// service its configuration on every save and every connect.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "foundation/utils/key_value_store.h"
#include "services/scale_config.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

struct ScaleProtocolInfo {
    ScaleProtocol protocol;
    QString name; // the stored form
    QString label;
};

// In the order the protocol list shows them.
const QList<ScaleProtocolInfo> &scaleProtocols();
const ScaleProtocolInfo &scaleProtocolInfo(ScaleProtocol protocol);

// "portName", "baudRate", "protocol", "defaultUnit", "autoRead", in this order.
Json scaleConfigToJson(const ScaleConfig &config);
// Null gives a field's default and an unknown protocol name (names are matched exactly)
// reads as generic; any other wrong kind (a baud rate as text) fails the whole read with
// RecordFormatException.
ScaleConfig scaleConfigFromJson(const Json &json);

class ScaleConfigNotifier final : public Notifier<ScaleConfig> {
public:
    // Starts from the defaults and begins loading the stored settings at once.
    explicit ScaleConfigNotifier(std::shared_ptr<KeyValueStore> cache);

    // Ends when the first load has ended, with or without success; never fails.
    QCoro::Task<> ready();

    // The state changes first; a failed write reaches the caller and the state stays changed.
    QCoro::Task<> saveConfig(ScaleConfig config);

private:
    QCoro::Task<> loadConfig();

    std::shared_ptr<KeyValueStore> m_cache;
    std::shared_ptr<SharedResult<void>> m_ready = std::make_shared<SharedResult<void>>();
    bool m_savedDuringLoad = false;
    TaskScope m_tasks;
};

extern const NotifierProvider<ScaleConfigNotifier> scaleConfigProvider;

} // namespace kelvra
