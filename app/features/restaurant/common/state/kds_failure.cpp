#include "features/restaurant/common/state/kds_failure.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {

QString kdsFailureText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        // The restaurant client's failure carries the AppException its error mapping made.
        if (const std::exception_ptr under = failure.error()) {
            try {
                std::rethrow_exception(under);
            } catch (const AppException &exception) {
                return exception.toString();
            } catch (...) {
            }
        }
        return QString::fromUtf8(failure.what());
    } catch (const KdsStateError &state) {
        return state.message();
    } catch (...) {
    }
    return describe(error);
}

} // namespace kelvra
