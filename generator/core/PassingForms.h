// A passing candidate as the passing search keeps it, and the tests made on
// a complete one: the class's highest form, all jugglers joined, prime, and
// its text.
//
// A candidate is one code per position, position = beat * jugglers +
// juggler. A code is value * jugglers + rank: rank 0 a self throw, otherwise
// jugglers - offset, where the receiver is offset jugglers further on
// (cyclically). So codes order throws as the listed form does: by value,
// then a pass to the next juggler, then to the one after, then a self throw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dcd::detail {

class PassingForm {
public:
    PassingForm(int jugglers, int period);

    // The receiver of a throw of this rank by the juggler.
    int Receiver(int juggler, int rank) const { return rank == 0 ? juggler : (juggler + jugglers_ - rank) % jugglers_; }
    // The code of a throw of this value from one juggler to another (itself for a self throw).
    int Code(int value, int thrower, int receiver) const {
        const int offset = (receiver - thrower + jugglers_) % jugglers_;
        return value * jugglers_ + (offset == 0 ? 0 : jugglers_ - offset);
    }

    // The passes join every juggler to every other.
    bool JoinsAll(const std::vector<int>& codes) const;
    // No rotation by whole beats and no relabelling of the jugglers, alone or
    // together, makes the codes greater (compared position by position).
    bool IsHighestForm(const std::vector<int>& codes) const;
    // The same test on the first `beats` beats of a candidate, the rest
    // unknown: false when some rotation and relabelling already makes the
    // known beats greater, so that no completion can be the highest form.
    bool PrefixCanBeHighest(const std::vector<int>& codes, int beats) const;
    // The landing schedules before the beats of the period are all different.
    bool IsPrime(const std::vector<int>& codes);
    // `<3p 3|3p 3>`, written by WritePassing; valid until the next call.
    const std::string& Text(const std::vector<int>& codes);

private:
    // Compares the beats [0, count) of the codes rotated by `shift` beats and
    // relabelled by `order` (with `from` its inverse) against the codes
    // themselves: above 0 when the transformed ones are greater.
    int CompareMoved(const std::vector<int>& codes, const std::vector<int>& order, const std::vector<int>& from,
                     int shift, int count) const;

    int jugglers_;
    int period_;
    // Every order of the jugglers: order[j] is juggler j's new number.
    std::vector<std::vector<int>> orders_;
    std::vector<std::vector<int>> inverses_;  // inverses_[i][k]: the juggler that orders_[i] numbers k
    std::string text_;
    std::vector<uint64_t> schedules_;  // IsPrime's work space, per beat and juggler
};

}  // namespace dcd::detail
