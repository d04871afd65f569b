/*
 * Turns step keys into beats and text, and sets up the throws each hand may make. The constructor
 * lists those throws highest first; Steps in the header walks the lists in that order, so steps
 * come out from the highest key down. StepBeats unpacks a key, and Text keeps what is written from
 * it.
 */
#include "generator/core/GeneralSteps.h"

#include <algorithm>

#include "notation/Notation.h"

namespace dcd::detail {

namespace {

std::vector<Throw> HandThrows(uint64_t handKey) {
    std::vector<Throw> throws;
    for (int i = 0; i < kMaxThrowsPerHand; ++i) {
        // A 4x is stored as 2 * 4 + 1 + 1 = 10 and read back as 9 / 2 = 4, with 9 % 2 = 1 for
        // crossing.
        const int k = static_cast<int>((handKey >> (kThrowBits * (kMaxThrowsPerHand - 1 - i))) & 127);
        if (k == 0) break;
        throws.push_back({(k - 1) / 2, (k - 1) % 2 == 1});
    }
    return throws;
}

}  // namespace

std::vector<Beat> StepBeats(uint64_t key, bool sync) {
    Beat b;
    if (sync) {
        b.Kind = BeatKind::Sync;
        b.Throws[0] = HandThrows(key >> kHandBits);
        b.Throws[1] = HandThrows(key & kHandMask);
        return {b, Beat{}};
    }
    b.Kind = BeatKind::Async;
    b.AsyncHand = Hand::Right;
    b.Throws[HandIndex(Hand::Right)] = HandThrows(key);
    return {b};
}

StepMaker::StepMaker(const GeneratorSettings& unit)
    : sync_(unit.Sync),
      hands_(unit.Sync ? 2 : 1),
      depth_(unit.Sync ? unit.GenMaxThrow / 2 : unit.GenMaxThrow),
      cap_(unit.Multiplex) {
    std::fill(std::begin(allowed_), std::end(allowed_), true);
    for (char c : unit.ExcludedThrows) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        if (v < static_cast<int>(sizeof allowed_)) allowed_[v] = false;
    }
    // Per throwing hand, where its throws may go, from the highest in the order.
    for (int h = 0; h < hands_; ++h) {
        std::vector<Target>& list = targets_[static_cast<size_t>(h)];
        // Stops at 1, since a 0 fills no slot; Steps tests an excluded 0 itself.
        for (int o = depth_; o >= 1; --o) {
            const int value = sync_ ? 2 * o : o;
            if (!allowed_[value]) continue;
            if (!sync_) {
                list.push_back({o - 1, ThrowKey(value, false), value});
                continue;
            }
            // Crossing first: it is the higher of the two.
            list.push_back({(1 - h) * depth_ + o - 1, ThrowKey(value, true), value});
            // With depth 4, the left hand's 4 (o = 2) lands in slot 1, its 4x in slot 5.
            list.push_back({h * depth_ + o - 1, ThrowKey(value, false), value});
        }
    }
}

const std::string& StepMaker::Text(uint64_t key) {
    // Growing the map does not move its strings, so references returned earlier stay valid.
    const auto [it, added] = texts_.try_emplace(key);
    if (added) it->second = WriteBeats(StepBeats(key, sync_));
    return it->second;
}

}  // namespace dcd::detail
