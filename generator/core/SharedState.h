// The state the main window and the generator share: the routine variables
// and the program-wide random generator.
#pragma once

#include <cstdint>

namespace dcd {

// The program-wide pseudo-random generator: seed' = seed * 134775813 + 1
// (mod 2^32); a draw with range k is the upper 32 bits of k * seed'.
class RandomGenerator {
public:
    uint32_t Seed = 0;
    // A whole number from 0 to k - 1 (0 when k <= 0, after advancing the seed).
    int Draw(int k);
    // Seeds from the time of day, in milliseconds.
    void SeedFromClock();
};

// What the main window and the generator share: the routine variables and
// the random generator that random juggling and the routine's Shuffle use.
struct SharedState {
    bool RoutineActive = false;
    uint8_t CyclesPerPattern = 0;
    uint8_t CycleCount = 0;
    int32_t RoutineIndex = -1;
    RandomGenerator Random;
};

}  // namespace dcd
