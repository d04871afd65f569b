#include "notation/Diagnosis.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "notation/Notation.h"

namespace dcd {

namespace {

// The highest throw an offer uses unless the pattern itself goes higher: '~'.
constexpr int OfferCeiling = 39;
// Beats named one by one in a reason; the rest are counted.
constexpr std::size_t NamedBeats = 3;

std::vector<int> Values(std::string_view pattern) {
    std::vector<int> values;
    values.reserve(pattern.size());
    for (const char c : pattern) values.push_back(ThrowValue(static_cast<unsigned char>(c)));
    return values;
}

// How many throws land on each beat of the cycle (throw i, from 0, with value
// v lands on beat (i + v) mod n), and how many landings share a beat with an
// earlier one. The pattern is valid exactly when that excess is 0.
class Landings {
public:
    explicit Landings(int period) : count_(static_cast<std::size_t>(period), 0) {}
    void Add(int beat) {
        if (count_[beat]++ > 0) ++excess_;
    }
    void Remove(int beat) {
        if (--count_[beat] > 0) --excess_;
    }
    int Count(int beat) const { return count_[beat]; }
    int Excess() const { return excess_; }
    std::vector<int> Free() const {
        std::vector<int> free;
        for (std::size_t b = 0; b < count_.size(); ++b)
            if (count_[b] == 0) free.push_back(static_cast<int>(b));
        return free;
    }

private:
    std::vector<int> count_;
    int excess_ = 0;
};

// The throw values from 0 to `ceiling` that send throw `i` to beat `beat`.
std::vector<int> ThrowsLandingOn(int i, int beat, int period, int ceiling) {
    std::vector<int> values;
    for (int v = ((beat - i) % period + period) % period; v <= ceiling; v += period) values.push_back(v);
    return values;
}

// The offers found so far, ranked when asked.
class OfferList {
public:
    OfferList(std::string_view original, const std::vector<int>& values) : original_(original), values_(values) {
        for (const int v : values) sum_ += v;
        const long n = static_cast<long>(values.size());
        lowBalls_ = sum_ / n;
        highBalls_ = (sum_ + n - 1) / n;
    }

    // The pattern with each (position, value) of `changes` made.
    void Add(const std::vector<std::pair<int, int>>& changes, int edits) {
        std::string pattern(original_);
        long sum = sum_;
        int change = 0;
        for (const auto& [position, value] : changes) {
            pattern[static_cast<std::size_t>(position)] = ThrowChar(value)[0];
            sum += value - values_[static_cast<std::size_t>(position)];
            change += std::abs(value - values_[static_cast<std::size_t>(position)]);
        }
        if (pattern[0] == '0' || pattern == original_) return;
        const long balls = sum / static_cast<long>(values_.size());
        const bool preferred = balls == lowBalls_ || balls == highBalls_;
        found_.push_back({std::move(pattern), edits, !preferred, change});
    }

    std::size_t Size() const { return found_.size(); }

    std::vector<RepairOffer> Best(std::size_t count) {
        std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
            return std::tie(a.edits, a.otherBalls, a.change, a.pattern) <
                   std::tie(b.edits, b.otherBalls, b.change, b.pattern);
        });
        std::vector<RepairOffer> best;
        for (const Found& f : found_) {
            if (best.size() == count) break;
            if (std::any_of(best.begin(), best.end(), [&](const RepairOffer& o) { return o.Pattern == f.pattern; }))
                continue;
            best.push_back({f.pattern, f.edits});
        }
        return best;
    }

private:
    struct Found {
        std::string pattern;
        int edits;
        bool otherBalls;
        int change;
    };
    std::string_view original_;
    const std::vector<int>& values_;
    long sum_ = 0;
    long lowBalls_ = 0, highBalls_ = 0;
    std::vector<Found> found_;
};

struct Search {
    const std::vector<int>& values;
    int n;
    int ceiling;
    std::vector<int> beat;  // where each throw lands
    Landings landings;
    OfferList& offers;

    Search(const std::vector<int>& v, int highest, OfferList& list)
        : values(v), n(static_cast<int>(v.size())), ceiling(std::max(OfferCeiling, highest)), landings(n),
          offers(list) {
        for (int i = 0; i < n; ++i) {
            beat.push_back((i + values[static_cast<std::size_t>(i)]) % n);
            landings.Add(beat.back());
        }
    }

    int MostOnOneBeat() const {
        int most = 0;
        for (int b = 0; b < n; ++b) most = std::max(most, landings.Count(b));
        return most;
    }

    int Value(int i) const { return values[static_cast<std::size_t>(i)]; }
    int Beat(int i) const { return beat[static_cast<std::size_t>(i)]; }

    // One throw changed: only when a single landing is shared, one of the
    // two throws moves to the single free beat.
    void OneChange() {
        if (landings.Excess() != 1) return;
        const int free = landings.Free().front();
        for (int i = 0; i < n; ++i) {
            if (landings.Count(Beat(i)) != 2) continue;
            for (const int v : ThrowsLandingOn(i, free, n, ceiling)) offers.Add({{i, v}}, 1);
        }
    }

    // Two throws exchanged. The sum stays, so this needs a sum the period
    // shares out evenly.
    void OneExchange(long sum) {
        if (sum % n != 0) return;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (Value(i) == Value(j)) continue;
                const int bi = (i + Value(j)) % n, bj = (j + Value(i)) % n;
                landings.Remove(Beat(i));
                landings.Remove(Beat(j));
                landings.Add(bi);
                landings.Add(bj);
                if (landings.Excess() == 0) offers.Add({{i, Value(j)}, {j, Value(i)}}, 1);
                landings.Remove(bi);
                landings.Remove(bj);
                landings.Add(Beat(i));
                landings.Add(Beat(j));
            }
        }
    }

    // Two throws changed: both move to the beats left free once they are
    // taken out. Possible only with at most two shared landings.
    void TwoChanges() {
        if (landings.Excess() > 2) return;
        const std::vector<int> free = landings.Free();
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                landings.Remove(Beat(i));
                landings.Remove(Beat(j));
                if (landings.Excess() == 0) {
                    std::vector<int> open = free;
                    if (landings.Count(Beat(i)) == 0) open.push_back(Beat(i));
                    if (Beat(j) != Beat(i) && landings.Count(Beat(j)) == 0) open.push_back(Beat(j));
                    if (open.size() == 2) {
                        AddPair(i, j, open[0], open[1]);
                        AddPair(i, j, open[1], open[0]);
                    }
                }
                landings.Add(Beat(i));
                landings.Add(Beat(j));
            }
        }
    }

    void AddPair(int i, int j, int beatI, int beatJ) {
        // A throw that keeps its beat makes this a one-change offer.
        if (beatI == Beat(i) || beatJ == Beat(j)) return;
        for (const int vi : ThrowsLandingOn(i, beatI, n, ceiling))
            for (const int vj : ThrowsLandingOn(j, beatJ, n, ceiling)) offers.Add({{i, vi}, {j, vj}}, 2);
    }

    // All but one of the throws on each shared beat move to free beats,
    // nearest values first. `keep` picks the throw that stays: the first of
    // those on its beat, the second, ... (wrapping round).
    void MoveAllSharing(int keep) {
        std::vector<std::vector<int>> onBeat(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) onBeat[static_cast<std::size_t>(Beat(i))].push_back(i);
        std::vector<int> moving;
        for (const std::vector<int>& throws : onBeat) {
            const std::size_t stays = static_cast<std::size_t>(keep) % std::max<std::size_t>(throws.size(), 1);
            for (std::size_t t = 0; t < throws.size(); ++t)
                if (t != stays) moving.push_back(throws[t]);
        }
        const std::vector<int> free = landings.Free();
        struct Move { int cost, position, value, beat; };
        std::vector<Move> moves;
        for (const int i : moving) {
            for (const int b : free) {
                const std::vector<int> candidates = ThrowsLandingOn(i, b, n, ceiling);
                if (candidates.empty()) continue;
                const int v = *std::min_element(candidates.begin(), candidates.end(), [&](int x, int y) {
                    return std::abs(x - Value(i)) < std::abs(y - Value(i));
                });
                moves.push_back({std::abs(v - Value(i)), i, v, b});
            }
        }
        std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
            return std::tie(a.cost, a.position, a.beat) < std::tie(b.cost, b.position, b.beat);
        });
        std::vector<bool> moved(static_cast<std::size_t>(n), false), filled(static_cast<std::size_t>(n), false);
        std::vector<std::pair<int, int>> changes;
        for (const Move& m : moves) {
            if (moved[static_cast<std::size_t>(m.position)] || filled[static_cast<std::size_t>(m.beat)]) continue;
            moved[static_cast<std::size_t>(m.position)] = filled[static_cast<std::size_t>(m.beat)] = true;
            changes.emplace_back(m.position, m.value);
        }
        if (changes.size() == moving.size()) offers.Add(changes, static_cast<int>(changes.size()));
    }
};

std::string NamedThrow(char c, int position) {
    return "the " + Printable(std::string_view(&c, 1)) + " (" + Ordinal(position + 1) + " throw)";
}

}  // namespace

std::string Ordinal(int n) {
    const int lastTwo = n % 100, last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        else if (last == 2) suffix = "nd";
        else if (last == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string WhyNotValid(std::string_view pattern) {
    const std::vector<int> values = Values(pattern);
    const int n = static_cast<int>(values.size());
    if (n == 0) return {};
    long sum = 0;
    for (const int v : values) sum += v;
    if (sum % n != 0)
        return "the throws add up to " + std::to_string(sum) + ", which " + std::to_string(n) +
               " throws cannot share out evenly";

    // The throws that land on each beat of the cycle, in pattern order.
    std::map<int, std::vector<int>> byBeat;
    for (int i = 0; i < n; ++i) byBeat[(i + values[static_cast<std::size_t>(i)]) % n].push_back(i);
    struct Shared { int beat; bool sameCycle; std::vector<int> throws; };
    std::vector<Shared> shared;
    for (const auto& [cycleBeat, throws] : byBeat) {
        if (throws.size() < 2) continue;
        int latest = 0, earliest = 1 << 30;
        for (const int i : throws) {
            latest = std::max(latest, i + 1 + values[static_cast<std::size_t>(i)]);
            earliest = std::min(earliest, i + 1 + values[static_cast<std::size_t>(i)]);
        }
        shared.push_back({latest, latest == earliest, throws});
    }
    if (shared.empty()) return {};
    std::sort(shared.begin(), shared.end(), [](const Shared& a, const Shared& b) { return a.beat < b.beat; });

    std::string reason;
    for (std::size_t k = 0; k < shared.size() && k < NamedBeats; ++k) {
        const Shared& s = shared[k];
        if (k > 0) reason += "; ";
        for (std::size_t t = 0; t < s.throws.size(); ++t) {
            if (t > 0) reason += t + 1 == s.throws.size() ? " and " : ", ";
            reason += NamedThrow(pattern[static_cast<std::size_t>(s.throws[t])], s.throws[t]);
        }
        reason += s.throws.size() == 2 ? " both land on beat " : " all land on beat ";
        reason += std::to_string(s.beat);
        if (!s.sameCycle) reason += " once the pattern repeats";
    }
    if (shared.size() > NamedBeats)
        reason += "; balls meet on " + std::to_string(shared.size() - NamedBeats) + " more beats";
    return reason;
}

std::vector<RepairOffer> RepairOffers(std::string_view pattern, std::size_t count) {
    const std::vector<int> values = Values(pattern);
    if (values.empty() || IsValidSiteswap(pattern) || count == 0) return {};
    OfferList offers(pattern, values);
    Search search(values, *std::max_element(values.begin(), values.end()), offers);
    long sum = 0;
    for (const int v : values) sum += v;

    search.OneChange();
    search.OneExchange(sum);
    if (offers.Size() < count) search.TwoChanges();
    for (int keep = 0; offers.Size() < count && keep < search.MostOnOneBeat(); ++keep) search.MoveAllSharing(keep);
    return offers.Best(count);
}

}  // namespace dcd
