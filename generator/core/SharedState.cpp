/*
 * Steps one seed through every draw, so the same starting seed repeats the same sequence.
 */
#include "generator/core/SharedState.h"

#include <chrono>
#include <ctime>

namespace dcd {

int RandomGenerator::Draw(int k) {
    Seed = Seed * 134775813u + 1u;
    if (k <= 0) return 0;
    // Widened to 64 bits before multiplying, or the upper half would be lost: k = 6 with Seed
    // 0x80000000 gives 3.
    return static_cast<int>((static_cast<uint64_t>(static_cast<uint32_t>(k)) * Seed) >> 32);
}

void RandomGenerator::SeedFromClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Stays under 86,401,000, so int holds it.
    Seed = static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

}  // namespace dcd
