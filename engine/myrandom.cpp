#include "myrandom.h"

namespace ludrin {

std::uint32_t RandomSeed = 0;

}  // namespace ludrin
