#include "generator/core/PlainCallCount.h"

#include <algorithm>
#include <bit>

#include "notation/Notation.h"

namespace dcd::detail {

namespace {

// Remembered subtrees beyond this many mean a search nobody sees to its end.
constexpr size_t kMaxEntries = size_t{1} << 23;

uint64_t Add(uint64_t a, uint64_t b) { return a > PlainCallCount::kTooMany - b ? PlainCallCount::kTooMany : a + b; }

}  // namespace

PlainCallCount::PlainCallCount(const GeneratorSettings& unit)
    : period_(unit.Period),
      props_(unit.PropCount),
      genMax_(unit.GenMaxThrow),
      lowest_(unit.LowestAllowedThrow),
      target_(unit.PropCount * unit.Period),
      allowConsecutiveOnes_(unit.AllowConsecutiveOnes) {
    allowed_ = ~uint64_t{0};
    for (char c : unit.ExcludedThrows) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        if (v < 64) allowed_ &= ~(uint64_t{1} << v);
    }
    table_.resize(1024);
    wrap_.resize(static_cast<size_t>(period_) + 64);
    for (size_t x = 0; x < wrap_.size(); ++x) wrap_[x] = static_cast<uint8_t>(x % static_cast<size_t>(period_));
}

int PlainCallCount::FirstThrowHighest() const { return std::min(genMax_, target_ - (period_ - 1) * lowest_); }

int PlainCallCount::FirstThrowLowest() const { return period_ == 1 ? props_ : props_ + 1; }

uint64_t PlainCallCount::Fits(int first, int len, int sum, Beats free, bool afterOne) const {
    const int highest = std::min(first, target_ - sum - (period_ - len - 1) * lowest_);
    if (highest < 0) return 0;
    // Bit i: the throw i lands on a free beat, (len + i) mod period.
    Beats landing = len == 0 ? free : (free >> len) | (free << (period_ - len));
    landing &= All();
    for (int covered = period_; covered <= highest; covered *= 2) landing |= landing << covered;
    uint64_t fits = static_cast<uint64_t>(landing) & allowed_ & (~uint64_t{0} >> (63 - highest));
    if (afterOne) fits &= ~uint64_t{2};
    return fits;
}

template <typename F>
void PlainCallCount::Children(int first, int len, int sum, Beats free, bool afterOne, F&& f) const {
    for (uint64_t fits = Fits(first, len, sum, free, afterOne); fits != 0;) {
        const int i = 63 - std::countl_zero(fits);
        fits ^= uint64_t{1} << i;
        if (!f(i, free & ~(Beats{1} << wrap_[static_cast<size_t>(len) + static_cast<size_t>(i)]))) return;
    }
}

uint64_t PlainCallCount::Subtree(int first, int len, int sum, Beats free, bool afterOne) {
    if (len == period_ - 1) return 1;
    if (len + 2 == period_) {
        // The children list or fail without calling further: one call each.
        return 1 + static_cast<uint64_t>(std::popcount(Fits(first, len, sum, free, afterOne)));
    }
    uint64_t calls = 1;
    if (tooMany_) return kTooMany;
    // The sum matters only through the bound on the throws, first - slack;
    // a slack that no throw to come can bring below `first` counts as that
    // much, so subtrees alike but for their sums are counted once.
    const int slack = target_ - sum - (period_ - len - 1) * lowest_;
    const int enough = first + (period_ - 2 - len) * (first - lowest_);
    const int keySlack = std::clamp(slack, -1, std::max(enough, -1)) + 1;
    // The position is part of the key: the free beats alone do not give it,
    // as beats that can no longer be landed on are left out of them.
    const uint32_t key =
        (uint32_t(first) << 25) | (uint32_t(len) << 18) | (uint32_t(keySlack) << 1) | (afterOne ? 1u : 0u);
    // The beats from `first` to len - 1 can no longer be landed on: a throw
    // at len or later lands on len or later, or wraps to a beat below first.
    const Beats reachable = (~Beats{0} << len) | ((Beats{1} << first) - 1);
    const Beats keyFree = free & reachable;
    if (Entry* e = Find(keyFree, key); e->key == key) return e->calls;
    Children(first, len, sum, free, afterOne, [&](int i, Beats childFree) {
        calls = Add(calls, Subtree(first, len + 1, sum + i, childFree, i == 1 && !allowConsecutiveOnes_));
        // A count past 64 bits stays there: the other children need not be counted.
        return calls != kTooMany;
    });
    if (used_ + 1 > table_.size() / 2) {
        if (table_.size() / 2 >= kMaxEntries) {
            tooMany_ = true;
            return calls;
        }
        Grow();
    }
    Entry* e = Find(keyFree, key);
    *e = {keyFree, key, calls};
    ++used_;
    return calls;
}

PlainCallCount::Entry* PlainCallCount::Find(Beats free, uint32_t key) {
    const uint64_t folded = static_cast<uint64_t>(free) ^ (static_cast<uint64_t>(free >> 64) * 0xC2B2AE3D27D4EB4FULL);
    uint64_t h = (folded ^ (uint64_t{key} << 40) ^ key) * 0x9E3779B97F4A7C15ULL;
    const size_t mask = table_.size() - 1;
    for (size_t slot = (h >> 20) & mask;; slot = (slot + 1) & mask) {
        Entry& e = table_[slot];
        if (e.key == 0 || (e.key == key && e.free == free)) return &e;
    }
}

void PlainCallCount::Grow() {
    std::vector<Entry> old(table_.size() * 2);
    old.swap(table_);
    for (const Entry& e : old)
        if (e.key != 0) *Find(e.free, e.key) = e;
}

uint64_t PlainCallCount::Total() {
    uint64_t calls = 1;
    if (period_ == 1) return calls;
    const Beats all = All();
    for (int i = FirstThrowHighest(); i >= FirstThrowLowest(); --i) {
        if (!((allowed_ >> i) & 1)) continue;
        const Beats free = all & ~(Beats{1} << (i % period_));
        calls = Add(calls, Subtree(i, 1, i, free, i == 1 && !allowConsecutiveOnes_));
        if (calls == kTooMany) break;
    }
    return tooMany_ ? kTooMany : calls;
}

uint64_t PlainCallCount::Through(std::string_view pattern) {
    // Along the pattern's path: each call on it, and the whole subtrees of
    // the children that come before the path's next throw.
    uint64_t calls = 1;
    if (period_ == 1) return calls;
    const auto value = [&](int k) { return ThrowValue(static_cast<unsigned char>(pattern[size_t(k)])); };
    const int first = value(0);
    const Beats all = All();
    for (int i = FirstThrowHighest(); i > first; --i) {
        if (!((allowed_ >> i) & 1)) continue;
        calls = Add(calls, Subtree(i, 1, i, all & ~(Beats{1} << (i % period_)), false));
    }
    int sum = first;
    Beats free = all & ~(Beats{1} << (first % period_));
    bool afterOne = false;
    for (int len = 1; len < period_ - 1; ++len) {
        calls = Add(calls, 1);  // the call with the prefix of len throws
        const int next = value(len);
        Beats nextFree = 0;
        Children(first, len, sum, free, afterOne, [&](int i, Beats childFree) {
            if (i == next) {
                nextFree = childFree;
                return false;
            }
            calls = Add(calls, Subtree(first, len + 1, sum + i, childFree, i == 1 && !allowConsecutiveOnes_));
            return true;
        });
        sum += next;
        free = nextFree;
        afterOne = next == 1 && !allowConsecutiveOnes_;
    }
    calls = Add(calls, 1);  // the call that lists the pattern
    return tooMany_ ? kTooMany : calls;
}

}  // namespace dcd::detail
