// The search for the valid patterns nearest to an invalid one.
//
// Throw i (from 0) of value v lands on beat (i + v) mod n; a pattern is valid
// when no beat takes two landings, so when no beat is free. Every valid
// pattern within k edits is reached by at most k edits that each either put
// a throw on the lowest free beat (a change of that throw, or an exchange
// that gives it another throw's value) or mend a first throw of 0: in an
// edit sequence that is shortest, some edit puts a throw on that beat. A
// valid pattern reached early is recorded, and from it only the edits that
// keep every landing's beat continue. At the last edit only the throws on
// shared beats can mend the pattern, which keeps the search to about the
// square of the length for three edits.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// The highest throw a change gives, unless a pattern of at least as many
// throws goes higher itself: '~'.
constexpr int OfferCeiling = 39;
// Up to this length every valid pattern within three edits is sought; above
// it, within two, and a search stops after as many patterns recorded as make
// about this many throws (each costs time in proportion to the length).
constexpr std::size_t ExactLength = 255;
constexpr std::size_t RecordedThrows = 4'000'000;

// The most cycles that use each of `edges` (old value -> new value) at most
// once; -1 when too many edges are left to try them all.
int MostCycles(std::vector<std::pair<int, int>> edges) {
    if (edges.empty()) return 0;
    if (edges.size() > 12) return -1;
    const std::pair<int, int> first = edges.back();
    edges.pop_back();
    int best = MostCycles(edges);
    if (best < 0) return -1;
    // Paths from the first edge's new value back to its old value.
    std::vector<bool> used(edges.size(), false);
    const auto walk = [&](auto&& self, int at) -> void {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            if (used[e] || edges[e].first != at) continue;
            used[e] = true;
            if (edges[e].second == first.first) {
                std::vector<std::pair<int, int>> rest;
                for (std::size_t k = 0; k < edges.size(); ++k)
                    if (!used[k]) rest.push_back(edges[k]);
                const int more = MostCycles(rest);
                if (more >= 0) best = std::max(best, 1 + more);
            } else {
                self(self, edges[e].second);
            }
            used[e] = false;
        }
    };
    walk(walk, first.second);
    return best;
}

// The fewest changes of one throw and exchanges of two that turn `from` into
// `to` (of the same length): each throw that differs is a change, less one
// for every cycle of throws that take each other's values (k throws take k - 1
// exchanges). -1 when too many differing throws form longer cycles to count.
int FewestEdits(const std::vector<int>& from, const std::vector<int>& to) {
    std::vector<std::pair<int, int>> moves;  // (old value, new value) of each differing throw
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i] != to[i]) moves.emplace_back(from[i], to[i]);
    const int differ = static_cast<int>(moves.size());
    // An exchange of two throws belongs to some largest set of cycles: take
    // every one first.
    std::sort(moves.begin(), moves.end());
    std::vector<bool> paired(moves.size(), false);
    int cycles = 0;
    for (std::size_t a = 0; a < moves.size(); ++a) {
        if (paired[a] || moves[a].first > moves[a].second) continue;
        const auto back = std::lower_bound(moves.begin(), moves.end(), std::pair(moves[a].second, moves[a].first));
        for (auto b = back; b != moves.end() && *b == std::pair(moves[a].second, moves[a].first); ++b) {
            const auto k = static_cast<std::size_t>(b - moves.begin());
            if (paired[k]) continue;
            paired[a] = paired[k] = true;
            ++cycles;
            break;
        }
    }
    std::vector<std::pair<int, int>> rest;
    for (std::size_t a = 0; a < moves.size(); ++a)
        if (!paired[a]) rest.push_back(moves[a]);
    const int longer = MostCycles(rest);
    return longer < 0 ? -1 : differ - cycles - longer;
}

// Where the lexicographically least rotation of `s` starts, in linear time.
std::size_t LeastRotation(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const auto a = static_cast<unsigned char>(s[(i + k) % n]), b = static_cast<unsigned char>(s[(j + k) % n]);
        if (a == b) {
            ++k;
            continue;
        }
        if (a > b)
            i += k + 1;
        else
            j += k + 1;
        if (i == j) ++j;
        k = 0;
    }
    return std::min(i, j);
}

// The offers found so far: one per pattern up to rotation, the one fewest
// edits from the typed pattern (so in the rotation closest to it).
class OfferList {
public:
    OfferList(std::string_view original, const std::vector<int>& values, std::size_t count)
        : original_(original), values_(values), count_(count) {
        for (const int v : values) sum_ += v;
        const long n = static_cast<long>(values.size());
        lowBalls_ = sum_ / n;
        highBalls_ = (sum_ + n - 1) / n;
    }

    // The search now seeks patterns exactly `edits` edits away, all nearer
    // ones having been found: a pattern not seen yet is that far, and one
    // ranked below the `count` best offers so far cannot be among them.
    // 0: no such knowledge.
    void Seeking(int edits) { seeking_ = edits; }

    // A pattern whose throws add up to `sum` and differ from the typed ones
    // by `change` in all.
    void Add(const std::vector<int>& values, long sum, int change) {
        if (values[0] == 0) return;
        const long balls = sum / static_cast<long>(values.size());
        Found found{{}, seeking_, balls != lowBalls_ && balls != highBalls_, change};
        const Found* last =
            seeking_ > 0 && ranked_.size() >= count_ ? &*std::next(ranked_.begin(), count_ - 1) : nullptr;
        // Ranked below the last offer kept whatever its throws.
        if (last != nullptr && std::tie(last->edits, last->otherBalls, last->change) <
                                   std::tie(found.edits, found.otherBalls, found.change))
            return;
        std::string& pattern = scratch_;
        pattern.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            pattern[i] = static_cast<char>(values[i] < 10 ? '0' + values[i] : 87 + values[i]);
        if (pattern == original_) return;
        found.pattern = pattern;
        if (last != nullptr && !(found < *last)) return;
        if (!seen_.insert(pattern).second) return;
        found.edits = FewestEdits(values_, values);
        if (found.edits < 0) return;
        ++recorded_;
        const std::size_t start = LeastRotation(pattern);
        std::string key = pattern.substr(start) + pattern.substr(0, start);
        const auto [at, added] = best_.try_emplace(std::move(key), found);
        if (added) {
            ranked_.insert(found);
        } else if (found < at->second) {
            ranked_.erase(at->second);
            ranked_.insert(found);
            at->second = std::move(found);
        }
    }

    std::size_t Size() const { return best_.size(); }
    std::size_t Recorded() const { return recorded_; }

    std::vector<RepairOffer> Best() const {
        std::vector<RepairOffer> best;
        for (auto f = ranked_.begin(); f != ranked_.end() && best.size() < count_; ++f)
            best.push_back({f->pattern, f->edits});
        return best;
    }

private:
    struct Found {
        std::string pattern;
        int edits;
        bool otherBalls;
        int change;
        bool operator<(const Found& o) const {
            return std::tie(edits, otherBalls, change, pattern) < std::tie(o.edits, o.otherBalls, o.change, o.pattern);
        }
    };
    std::string_view original_;
    const std::vector<int>& values_;
    std::size_t count_;
    long sum_ = 0;
    long lowBalls_ = 0, highBalls_ = 0;
    int seeking_ = 0;
    std::unordered_map<std::string, Found> best_;  // by least rotation
    std::set<Found> ranked_;                       // best_'s offers, best first
    std::unordered_set<std::string> seen_;
    std::string scratch_;
    std::size_t recorded_ = 0;
};

class Search {
public:
    Search(const std::vector<int>& values, OfferList& offers)
        : original_(values),
          values_(values),
          n_(static_cast<int>(values.size())),
          // Below 39 throws every beat is reached with a throw up to 39;
          // higher values would only add more of the same landings.
          ceiling_(n_ < OfferCeiling ? OfferCeiling
                                     : std::max(OfferCeiling, *std::max_element(values.begin(), values.end()))),
          onBeat_(values.size()),
          offers_(offers) {
        for (int i = 0; i < n_; ++i) {
            onBeat_[static_cast<std::size_t>(LandsOn(i, Value(i)))].push_back(i);
            sum_ += Value(i);
        }
        for (int b = 0; b < n_; ++b) {
            const std::size_t count = onBeat_[static_cast<std::size_t>(b)].size();
            if (count == 0) free_.push_back(b);
            if (count > 1) shared_.push_back(b);
        }
    }

    int FreeBeats() const { return static_cast<int>(free_.size()); }

    // Every valid pattern within `edits` edits, until the limit of records.
    void Run(int edits, std::size_t limit) {
        limit_ = limit;
        Explore(edits);
    }

    // All but one of the throws on each shared beat move to free beats,
    // nearest values first: an offer when more edits are needed than the
    // search tries. `keep` picks the throw that stays: the first of those on
    // its beat, the second, ... (wrapping round).
    void MoveAllSharing(int keep) {
        std::vector<int> moving;
        for (const int b : shared_) {
            const std::vector<int>& throws = onBeat_[static_cast<std::size_t>(b)];
            const std::size_t stays = static_cast<std::size_t>(keep) % throws.size();
            for (std::size_t t = 0; t < throws.size(); ++t)
                if (t != stays) moving.push_back(throws[t]);
        }
        struct Move {
            int cost, position, value, beat;
        };
        std::vector<Move> moves;
        for (const int i : moving) {
            for (const int b : free_) {
                int best = -1;
                for (int v = Reach(i, b); v <= ceiling_; v += n_)
                    if (best < 0 || std::abs(v - Value(i)) < std::abs(best - Value(i))) best = v;
                if (best >= 0) moves.push_back({std::abs(best - Value(i)), i, best, b});
            }
        }
        std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
            return std::tie(a.cost, a.position, a.beat) < std::tie(b.cost, b.position, b.beat);
        });
        std::vector<bool> moved(values_.size(), false), filled(values_.size(), false);
        std::vector<int> mended = values_;
        std::size_t made = 0;
        for (const Move& m : moves) {
            if (moved[static_cast<std::size_t>(m.position)] || filled[static_cast<std::size_t>(m.beat)]) continue;
            moved[static_cast<std::size_t>(m.position)] = filled[static_cast<std::size_t>(m.beat)] = true;
            mended[static_cast<std::size_t>(m.position)] = m.value;
            ++made;
        }
        if (made != moving.size()) return;
        long sum = 0;
        int change = 0;
        for (std::size_t i = 0; i < mended.size(); ++i) {
            sum += mended[i];
            change += std::abs(mended[i] - original_[i]);
        }
        offers_.Add(mended, sum, change);
    }

    int MostOnOneBeat() const {
        std::size_t most = 0;
        for (const int b : shared_) most = std::max(most, onBeat_[static_cast<std::size_t>(b)].size());
        return static_cast<int>(most);
    }

private:
    int Value(int i) const { return values_[static_cast<std::size_t>(i)]; }
    int LandsOn(int i, int v) const { return (i + v) % n_; }
    // The lowest throw value that sends throw i to beat b.
    int Reach(int i, int b) const { return ((b - i) % n_ + n_) % n_; }
    bool Valid() const { return free_.empty() && values_[0] != 0; }
    // 1 when throw i shares its beat with another, else 0.
    int Sharing(int i) const { return onBeat_[static_cast<std::size_t>(LandsOn(i, Value(i)))].size() > 1 ? 1 : 0; }
    bool Done() const { return offers_.Recorded() >= limit_; }

    static void Drop(std::vector<int>& list, int x) { list.erase(std::find(list.begin(), list.end(), x)); }

    void Set(int i, int v) {
        const int from = LandsOn(i, Value(i)), to = LandsOn(i, v), typed = original_[static_cast<std::size_t>(i)];
        sum_ += v - Value(i);
        change_ += std::abs(v - typed) - std::abs(Value(i) - typed);
        values_[static_cast<std::size_t>(i)] = v;
        if (from == to) return;
        std::vector<int>& left = onBeat_[static_cast<std::size_t>(from)];
        Drop(left, i);
        if (left.empty()) free_.push_back(from);
        if (left.size() == 1) Drop(shared_, from);
        std::vector<int>& joined = onBeat_[static_cast<std::size_t>(to)];
        joined.push_back(i);
        if (joined.size() == 1) Drop(free_, to);
        if (joined.size() == 2) shared_.push_back(to);
    }

    // Makes the change, looks further with one edit fewer, and takes it back.
    void TryChange(int i, int v, int edits) {
        const int old = Value(i);
        Set(i, v);
        Explore(edits - 1);
        Set(i, old);
    }
    void TryExchange(int i, int j, int edits) {
        const int vi = Value(i), vj = Value(j);
        Set(i, vj);
        Set(j, vi);
        Explore(edits - 1);
        Set(j, vj);
        Set(i, vi);
    }

    void Explore(int edits) {
        if (Done()) return;
        if (Valid()) {
            offers_.Add(values_, sum_, change_);
            if (edits > 0) KeepingBeats(edits);
            return;
        }
        if (edits == 0 || FreeBeats() > 2 * edits) return;
        if (Value(0) == 0) {
            // The first throw must change.
            for (int v = 1; v <= ceiling_; ++v) TryChange(0, v, edits);
            for (int j = 1; j < n_; ++j)
                if (Value(j) != 0) TryExchange(0, j, edits);
            return;
        }
        if (edits == 1) {
            LastEdit();
            return;
        }
        // Someone lands on the lowest free beat. An edit frees no more beats
        // than it moves throws off shared ones; the edits left must manage
        // the rest.
        const int beat = *std::min_element(free_.begin(), free_.end());
        const int need = FreeBeats() - 2 * (edits - 1);
        for (int i = 0; i < n_; ++i) {
            if (need > Sharing(i)) continue;
            for (int v = Reach(i, beat); v <= ceiling_; v += n_) TryChange(i, v, edits);
        }
        for (int j = 0; j < n_; ++j) {
            const int i = Reach(Value(j), beat);
            if (i != j && Value(i) != Value(j) && need <= Sharing(i) + Sharing(j))
                TryExchange(std::min(i, j), std::max(i, j), edits);
        }
    }

    // One edit left and beats free: only a change of a throw on a shared beat
    // (when one beat is free), or an exchange of two such throws, can mend.
    void LastEdit() {
        std::vector<int>& sharing = sharing_;
        sharing.clear();
        for (const int b : shared_)
            for (const int i : onBeat_[static_cast<std::size_t>(b)]) sharing.push_back(i);
        if (free_.size() == 1)
            for (const int i : sharing)
                for (int v = Reach(i, free_[0]); v <= ceiling_; v += n_) TryChange(i, v, 1);
        for (std::size_t a = 0; a < sharing.size(); ++a)
            for (std::size_t b = a + 1; b < sharing.size(); ++b)
                if (Value(sharing[a]) != Value(sharing[b])) TryExchange(sharing[a], sharing[b], 1);
    }

    // From a valid pattern, the edits that keep it valid: a throw changed by
    // a multiple of the length, or two throws exchanged whose values differ
    // by such a multiple. None when the length exceeds every throw.
    void KeepingBeats(int edits) {
        if (n_ > ceiling_) return;
        for (int i = 0; i < n_; ++i)
            for (int v = Value(i) % n_; v <= ceiling_; v += n_)
                if (v != Value(i)) TryChange(i, v, edits);
        for (int i = 0; i < n_; ++i)
            for (int j = i + 1; j < n_; ++j)
                if (Value(i) != Value(j) && (Value(i) - Value(j)) % n_ == 0) TryExchange(i, j, edits);
    }

    const std::vector<int>& original_;
    std::vector<int> values_;
    int n_;
    int ceiling_;
    long sum_ = 0;
    int change_ = 0;
    std::vector<std::vector<int>> onBeat_;  // the throws landing on each beat
    std::vector<int> free_, shared_;        // the beats with none, with more than one
    OfferList& offers_;
    std::size_t limit_ = 0;
    std::vector<int> sharing_;  // the last edit's throws on shared beats
};

}  // namespace

int RepairSearchEdits(std::string_view pattern) { return pattern.size() <= ExactLength ? 3 : 2; }

std::vector<RepairOffer> RepairOffers(std::string_view pattern, std::size_t count) {
    const std::vector<int> values = ThrowValues(pattern);
    if (values.empty() || IsValidSiteswap(pattern) || count == 0) return {};
    OfferList offers(pattern, values, count);
    const bool exact = pattern.size() <= ExactLength;
    for (int edits = 1; edits <= RepairSearchEdits(pattern) && offers.Size() < count; ++edits) {
        Search search(values, offers);
        offers.Seeking(exact ? edits : 0);
        search.Run(edits, exact ? static_cast<std::size_t>(-1)
                                : offers.Recorded() + std::max<std::size_t>(count, RecordedThrows / pattern.size()));
    }
    offers.Seeking(0);
    if (offers.Size() == 0 && exact) {
        Search search(values, offers);
        for (int keep = 0; offers.Size() < count && keep < search.MostOnOneBeat(); ++keep) search.MoveAllSharing(keep);
    }
    return offers.Best();
}

}  // namespace dcd
