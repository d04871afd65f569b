/*
 * Tests throw tables of several jugglers and turns them into text. The constructor prepares the
 * juggler orders and their inverses, which both highest-form tests combine with shifts in time
 * through CompareMoved, without building a moved copy. Codes are decoded throughout by dividing by
 * the juggler count: the quotient is the value, the remainder the rank. IsPrime and Text reuse
 * member buffers, so one object must not run either of them on two threads at once.
 */
#include "generator/core/PassingForms.h"

#include <algorithm>
#include <numeric>

#include "notation/Passing.h"

namespace dcd::detail {

namespace {

// An index into the tables, from a position worked out in int.
inline size_t Index(int i) { return static_cast<size_t>(i); }
}  // namespace

PassingForm::PassingForm(int jugglers, int period) : jugglers_(jugglers), period_(period) {
    std::vector<int> order(static_cast<size_t>(jugglers));
    // next_permutation reaches every order only from the sorted one. This also makes orders_[0]
    // the identity, which PrefixCanBeHighest relies on.
    std::iota(order.begin(), order.end(), 0);
    do {
        orders_.push_back(order);
        std::vector<int> from(order.size());
        // For example, order {1, 2, 0} gives from {2, 0, 1}.
        for (size_t j = 0; j < order.size(); ++j) from[Index(order[j])] = static_cast<int>(j);
        inverses_.push_back(from);
    } while (std::next_permutation(order.begin(), order.end()));
}

bool PassingForm::JoinsAll(const std::vector<int>& codes) const {
    // Juggler j's group, as a bit set, grown until it stops growing.
    std::vector<uint32_t> linked(static_cast<size_t>(jugglers_));
    for (int j = 0; j < jugglers_; ++j) linked[static_cast<size_t>(j)] = 1u << j;
    for (size_t pos = 0; pos < codes.size(); ++pos) {
        const int thrower = static_cast<int>(pos) % jugglers_;
        const int receiver = Receiver(thrower, codes[pos] % jugglers_);
        linked[static_cast<size_t>(thrower)] |= 1u << receiver;
        linked[static_cast<size_t>(receiver)] |= 1u << thrower;
    }
    // Grows from juggler 0 along links that count in both directions. A chain has at most
    // jugglers_ - 1 links, so jugglers_ rounds suffice. If A and B pass while C throws only to
    // itself, group ends as binary 011, not 111.
    uint32_t group = 1;
    for (int round = 0; round < jugglers_; ++round)
        for (int j = 0; j < jugglers_; ++j)
            if ((group >> j) & 1) group |= linked[static_cast<size_t>(j)];
    return group == (1u << jugglers_) - 1;
}

int PassingForm::CompareMoved(const std::vector<int>& codes, const std::vector<int>& order,
                              const std::vector<int>& from, int shift, int count) const {
    const int n = jugglers_;
    for (int beat = 0; beat < count; ++beat)
        for (int k = 0; k < n; ++k) {
            const int old = from[Index(k)];
            const int code = codes[Index(((beat + shift) % period_) * n + old)];
            // The rank is relative to the thrower, so it must be rebuilt after relabelling. With
            // three jugglers, a 3 from A to B is code 11; swapping B and C makes it a pass to C,
            // code 10.
            const int receiver = order[Index(Receiver(old, code % n))];
            const int differs = Code(code / n, k, receiver) - codes[Index(beat * n + k)];
            if (differs != 0) return differs;
        }
    return 0;
}

bool PassingForm::IsHighestForm(const std::vector<int>& codes) const {
    // A result of 0 is accepted: a symmetric pattern equals some of its own moved forms and is
    // still the highest.
    for (size_t i = 0; i < orders_.size(); ++i)
        for (int shift = 0; shift < period_; ++shift)
            if (CompareMoved(codes, orders_[i], inverses_[i], shift, period_) > 0) return false;
    return true;
}

// Compares only beats - shift beats, so no beat still to be chosen is read. The identity starts at
// shift 1, because at shift 0 it would compare the codes with themselves.
bool PassingForm::PrefixCanBeHighest(const std::vector<int>& codes, int beats) const {
    // Rotated by `shift`, the known beats shift .. beats - 1 come first.
    for (size_t i = 0; i < orders_.size(); ++i)
        for (int shift = i == 0 ? 1 : 0; shift < beats; ++shift)
            if (CompareMoved(codes, orders_[i], inverses_[i], shift, beats - shift) > 0) return false;
    return true;
}

bool PassingForm::IsPrime(const std::vector<int>& codes) {
    const int n = jugglers_;
    int highest = 0;
    for (int code : codes) highest = std::max(highest, code / n);
    std::vector<uint64_t>& schedules = schedules_;
    schedules.assign(Index(period_ * n), 0);
    // Before beat 0: the throws of the beats -d (d = 1 .. highest), taken as
    // repeating, that land on beat 0 or later.
    for (int d = 1; d <= highest; ++d) {
        // The remainder of a negative number is not positive in C++, so the period is added: with
        // period 3, d = 4 gives -1, then beat 2.
        const int from = ((-d) % period_ + period_) % period_;
        for (int j = 0; j < n; ++j) {
            const int code = codes[Index(from * n + j)];
            const int value = code / n;
            // Bit 0 means landing on the beat itself. A 5 thrown two beats earlier sets bit 3,
            // while a throw with value below d has already landed. Values up to
            // PassingHighestThrow fit the 64 bits.
            if (value >= d) schedules[Index(Receiver(j, code % n))] |= uint64_t{1} << (value - d);
        }
    }
    // Each beat's throws the balls landing now and lands them later.
    for (int beat = 1; beat < period_; ++beat) {
        uint64_t* before = &schedules[Index((beat - 1) * n)];
        uint64_t* now = &schedules[Index(beat * n)];
        // The shift drops the ball that landed on the previous beat and brings the others one beat
        // nearer.
        for (int j = 0; j < n; ++j) now[j] |= before[j] >> 1;
        for (int j = 0; j < n; ++j) {
            const int code = codes[Index((beat - 1) * n + j)];
            // A throw of v from the previous beat is now v - 1 beats away; a 0 adds nothing and
            // would give a negative shift.
            if (code / n > 0) now[Receiver(j, code % n)] |= uint64_t{1} << (code / n - 1);
        }
    }
    for (int a = 0; a < period_; ++a)
        for (int b = a + 1; b < period_; ++b)
            if (std::equal(schedules.begin() + a * n, schedules.begin() + (a + 1) * n, schedules.begin() + b * n))
                return false;
    return true;
}

const std::string& PassingForm::Text(const std::vector<int>& codes) {
    const int n = jugglers_;
    std::vector<std::vector<JugglerBeat>> parts(static_cast<size_t>(n),
                                                std::vector<JugglerBeat>(static_cast<size_t>(period_)));
    for (int beat = 0; beat < period_; ++beat)
        for (int j = 0; j < n; ++j) {
            const int code = codes[Index(beat * n + j)];
            JugglerBeat& b = parts[static_cast<size_t>(j)][static_cast<size_t>(beat)];
            b.Kind = BeatKind::Async;
            // All jugglers use the same hand on a beat, right on even beats.
            b.AsyncHand = beat % 2 == 0 ? Hand::Right : Hand::Left;
            // A value of 0 leaves the beat without a throw.
            if (code / n > 0)
                b.Throws[static_cast<size_t>(HandIndex(b.AsyncHand))].push_back(
                    PassThrow{code / n, false, Receiver(j, code % n)});
        }
    text_ = WritePassing(parts);
    return text_;
}

}  // namespace dcd::detail
