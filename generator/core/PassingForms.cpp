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
    std::iota(order.begin(), order.end(), 0);
    do orders_.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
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
    uint32_t group = 1;
    for (int round = 0; round < jugglers_; ++round)
        for (int j = 0; j < jugglers_; ++j)
            if ((group >> j) & 1) group |= linked[static_cast<size_t>(j)];
    return group == (1u << jugglers_) - 1;
}

bool PassingForm::IsHighestForm(const std::vector<int>& codes) const {
    const int n = jugglers_;
    std::vector<int> from(static_cast<size_t>(n));  // the old juggler at each new number
    for (const std::vector<int>& order : orders_) {
        for (int j = 0; j < n; ++j) from[static_cast<size_t>(order[static_cast<size_t>(j)])] = j;
        for (int shift = 0; shift < period_; ++shift) {
            // The transformed codes, position by position, against the candidate's.
            for (int beat = 0; beat < period_; ++beat) {
                int differs = 0;
                for (int k = 0; k < n && differs == 0; ++k) {
                    const int old = from[static_cast<size_t>(k)];
                    const int code = codes[Index(((beat + shift) % period_) * n + old)];
                    const int receiver = order[Index(Receiver(old, code % n))];
                    const int moved = Code(code / n, k, receiver);
                    differs = moved - codes[Index(beat * n + k)];
                }
                if (differs > 0) return false;
                if (differs < 0) break;
            }
        }
    }
    return true;
}

bool PassingForm::IsPrime(const std::vector<int>& codes) {
    const int n = jugglers_;
    int highest = 0;
    for (int code : codes) highest = std::max(highest, code / n);
    std::vector<uint64_t>& schedules = schedules_;
    schedules.assign(Index(period_ * n), 0);
    // Before beat b: the throws of the beats b - d (d = 1 .. highest), taken
    // as repeating, that land on beat b or later.
    for (int beat = 0; beat < period_; ++beat) {
        uint64_t* schedule = &schedules[Index(beat * n)];
        for (int d = 1; d <= highest; ++d) {
            const int from = ((beat - d) % period_ + period_) % period_;
            for (int j = 0; j < n; ++j) {
                const int code = codes[Index(from * n + j)];
                const int value = code / n;
                if (value >= d) schedule[Receiver(j, code % n)] |= uint64_t{1} << (value - d);
            }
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
            b.AsyncHand = beat % 2 == 0 ? Hand::Right : Hand::Left;
            if (code / n > 0)
                b.Throws[static_cast<size_t>(HandIndex(b.AsyncHand))].push_back(
                    PassThrow{code / n, false, Receiver(j, code % n)});
        }
    text_ = WritePassing(parts);
    return text_;
}

}  // namespace dcd::detail
