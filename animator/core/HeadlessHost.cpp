/*
 * Sets the pattern between Initialize and Juggle, because Juggle reads it from the host.
 */
#include "animator/core/HeadlessHost.h"

namespace dcd {

void HeadlessAnimator::Start(const std::string& pattern) {
    Unit.Initialize();
    Host.Pattern = pattern;
    Unit.Juggle();
}

}  // namespace dcd
