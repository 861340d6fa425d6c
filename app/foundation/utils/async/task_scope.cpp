#include "foundation/utils/async/task_scope.h"

namespace kelvra {

TaskScope::TaskScope() = default;

TaskScope::~TaskScope()
{
    end();
}

} // namespace kelvra
