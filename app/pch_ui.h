#pragma once
#include "pch_core.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

// The core side's headers that most widget-side batches include besides those above.
#include "foundation/router/path_pattern.h"
#include "foundation/router/refresh_listenable.h"
#include "foundation/router/route.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/router/router_settings.h"
#include "foundation/router/router_state.h"
#include "foundation/router/screen_target.h"
#include "foundation/state/async_value.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_base.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
