// The steps of the synchronous and multiplex search (GeneralSearch.h): a
// step's place in the order as a number, its text, and the steps from one
// juggling state with counts to the next.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "notation/Pattern.h"

namespace dcd::detail {

// A step's place in the order is a number: per hand, up to four throws from
// the highest, each as 2 * value + crossing + 1 in 7 bits (0: no more
// throws); a sync pair puts the left hand above the right.
inline constexpr int kThrowBits = 7;
inline constexpr int kMaxThrowsPerHand = 4;
inline constexpr int kHandBits = kThrowBits * kMaxThrowsPerHand;
inline constexpr uint64_t kHandMask = (uint64_t{1} << kHandBits) - 1;

inline int ThrowKey(int value, bool crossing) { return 2 * value + (crossing ? 1 : 0) + 1; }

// The beats of one step with this key: an async beat, or a pair and its rest.
std::vector<Beat> StepBeats(uint64_t key, bool sync);

// Whether a step of an async pattern throws a 33, which is written `x` or
// `[x]` depending on what comes before it.
inline bool ThrowsA33(uint64_t key) {
    for (int i = 0; i < kMaxThrowsPerHand; ++i)
        if (((key >> (kThrowBits * i)) & 127) == uint64_t(ThrowKey(33, false))) return true;
    return false;
}

// A state is, per hand, how many balls land 0, 1, 2 ... steps from now: one
// char each, depth() for each hand. StepMaker lists the steps from a state
// (every ball landing now thrown, at most Multiplex on each slot), with the
// state after each.
class StepMaker {
public:
    explicit StepMaker(const GeneratorSettings& unit);

    bool sync() const { return sync_; }
    int hands() const { return hands_; }
    int depth() const { return depth_; }
    int cap() const { return cap_; }
    int slots() const { return hands_ * depth_; }
    bool Allowed(int value) const { return value < 64 && allowed_[value]; }
    // The number of throws each hand may aim at (for the estimates).
    size_t TargetCount(int hand) const { return targets_[static_cast<size_t>(hand)].size(); }

    // Calls add(next, key, hasOne) for every step from `state` after which
    // no slot j holds more than limit[j] balls: next is the state after the
    // step (valid during the call), key its place in the order, hasOne
    // whether it throws a 1.
    template <class Add>
    void Steps(const char* state, const char* limit, Add&& add) {
        next_.assign(static_cast<size_t>(slots()), '\0');
        for (int h = 0; h < hands_; ++h) {
            for (int k = 1; k < depth_; ++k) next_[static_cast<size_t>(h * depth_ + k - 1)] = state[h * depth_ + k];
            balls_[h] = static_cast<unsigned char>(state[h * depth_]);
            if (balls_[h] == 0 && !allowed_[0]) return;
        }
        for (size_t j = 0; j < next_.size(); ++j)
            if (next_[j] > limit[j]) return;
        limit_ = limit;
        Choose(0, balls_[0], 0, 0, 0, 0, false, add);
    }

    // The text of a step (kept once made).
    const std::string& Text(uint64_t key);

private:
    struct Target {
        int Slot;  // in the state after the step
        int Key;
        int Value;
    };

    // Chooses the throws of `hand` still to make (left), from targets
    // `at` on so that a multiplex is chosen once, from its highest throw.
    template <class Add>
    void Choose(int hand, int left, size_t at, uint64_t handKey, int place, uint64_t key, bool hasOne, Add& add) {
        if (left == 0) {
            key = (key << kHandBits) | handKey;
            if (hand + 1 < hands_) {
                Choose(hand + 1, balls_[hand + 1], 0, 0, 0, key, hasOne, add);
            } else {
                add(static_cast<const std::string&>(next_), key, hasOne);
            }
            return;
        }
        const std::vector<Target>& list = targets_[static_cast<size_t>(hand)];
        for (size_t i = at; i < list.size(); ++i) {
            const Target& t = list[i];
            char& slot = next_[static_cast<size_t>(t.Slot)];
            if (slot >= limit_[t.Slot]) continue;
            // Two 33s in one multiplex cannot be written (`xx` reads as a crossed 33).
            if (t.Value == 33 && !sync_ && place > 0 &&
                ((handKey >> (kThrowBits * (kMaxThrowsPerHand - place))) & 127) == uint64_t(t.Key))
                continue;
            ++slot;
            const uint64_t placed = uint64_t(t.Key) << (kThrowBits * (kMaxThrowsPerHand - 1 - place));
            Choose(hand, left - 1, i, handKey | placed, place + 1, key, hasOne || t.Value == 1, add);
            --slot;
        }
    }

    bool sync_;
    int hands_;
    int depth_;
    int cap_;
    bool allowed_[64];
    std::vector<Target> targets_[2];
    // Steps' work: the state after the step, the balls each hand throws, the limits.
    std::string next_;
    int balls_[2] = {0, 0};
    const char* limit_ = nullptr;
    std::unordered_map<uint64_t, std::string> texts_;
};

}  // namespace dcd::detail
