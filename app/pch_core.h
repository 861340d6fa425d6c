#pragma once
// Heavy, stable headers only; a header that changes often would rebuild everything.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The foundation's headers that most of the core side's batches include (state, JSON, clock):
// each of them rebuilds nearly every batch anyway when it changes. The records' and the
// requests' ones are in pch_ui.h, above this layer.
#include "foundation/errors/exceptions.h"
#include "foundation/state/entry.h"
#include "foundation/state/entry_graph.h"
#include "foundation/state/life_token.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_base.h"
#include "foundation/state/provider_options.h"
#include "foundation/state/ref.h"
#include "foundation/state/value_listener.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"
