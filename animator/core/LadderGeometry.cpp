// The ladder's rows' names.
#include "animator/core/LadderGeometry.h"

#include "notation/Passing.h"

namespace dcd {

std::string LadderRowName(int juggler, Hand h, int jugglers) {
    std::string name = h == Hand::Left ? "L" : "R";
    return jugglers > 1 ? JugglerName(juggler) + " " + name : name;
}

}  // namespace dcd
