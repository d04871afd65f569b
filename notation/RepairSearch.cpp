// The search for the valid patterns nearest to an invalid one.
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// The highest throw an offer uses unless the pattern itself goes higher: '~'.
constexpr int OfferCeiling = 39;
// Up to this period every pair of edits is tried; beyond it two changed
// throws only.
constexpr int AllPairsPeriod = 16;

using Changes = std::vector<std::pair<int, int>>;  // (position, new value)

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

    // The pattern with `changes` made in order (a later change of the same
    // throw wins), reached in `edits` edits.
    void Add(const Changes& changes, int edits) {
        std::string pattern(original_);
        for (const auto& [position, value] : changes) pattern[static_cast<std::size_t>(position)] = ThrowChar(value)[0];
        if (pattern[0] == '0' || pattern == original_) return;
        long sum = 0;
        int change = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const int value = ThrowValue(static_cast<unsigned char>(pattern[i]));
            sum += value;
            change += std::abs(value - values_[i]);
        }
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

// The search. It works on a copy of the throws that an edit under trial
// changes (`made`), so that one-edit searches also serve as the second edit.
class Search {
public:
    Search(const std::vector<int>& values, OfferList& offers)
        : values_(values), n_(static_cast<int>(values.size())),
          ceiling_(std::max(OfferCeiling, *std::max_element(values.begin(), values.end()))), landings_(n_),
          offers_(offers) {
        for (int i = 0; i < n_; ++i) {
            beat_.push_back((i + Value(i)) % n_);
            landings_.Add(beat_.back());
            sum_ += Value(i);
        }
    }

    int Period() const { return n_; }

    // One throw changed: only when a single landing is shared, one of the
    // two throws moves to the single free beat.
    void OneChange() {
        if (landings_.Excess() != 1) return;
        const int free = landings_.Free().front();
        for (int i = 0; i < n_; ++i) {
            if (landings_.Count(Beat(i)) != 2) continue;
            for (const int v : ThrowsLandingOn(i, free, n_, ceiling_)) Offer({{i, v}}, 1);
        }
    }

    // Two throws exchanged. The sum stays, so this needs a sum the period
    // shares out evenly.
    void OneExchange() {
        if (sum_ % n_ != 0) return;
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j) {
                if (Value(i) == Value(j)) continue;
                const int bi = (i + Value(j)) % n_, bj = (j + Value(i)) % n_;
                landings_.Remove(Beat(i));
                landings_.Remove(Beat(j));
                landings_.Add(bi);
                landings_.Add(bj);
                if (landings_.Excess() == 0) Offer({{i, Value(j)}, {j, Value(i)}}, 1);
                landings_.Remove(bi);
                landings_.Remove(bj);
                landings_.Add(Beat(i));
                landings_.Add(Beat(j));
            }
        }
    }

    // Two throws changed: both move to the beats left free once they are
    // taken out. Possible only with at most two shared landings.
    void TwoChanges() {
        if (landings_.Excess() > 2) return;
        const std::vector<int> free = landings_.Free();
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j) {
                landings_.Remove(Beat(i));
                landings_.Remove(Beat(j));
                if (landings_.Excess() == 0) {
                    std::vector<int> open = free;
                    if (landings_.Count(Beat(i)) == 0) open.push_back(Beat(i));
                    if (Beat(j) != Beat(i) && landings_.Count(Beat(j)) == 0) open.push_back(Beat(j));
                    if (open.size() == 2) {
                        ChangePair(i, j, open[0], open[1]);
                        ChangePair(i, j, open[1], open[0]);
                    }
                }
                landings_.Add(Beat(i));
                landings_.Add(Beat(j));
            }
        }
    }

    // Every edit followed by every one-edit mend: also an exchange with a
    // change, or two exchanges.
    void TwoEdits() {
        for (int i = 0; i < n_; ++i) {
            const int old = Value(i);
            for (int v = 0; v <= ceiling_; ++v) {
                if (v == old) continue;
                Set(i, v);
                made_ = {{i, v}};
                OneChange();
                OneExchange();
                Set(i, old);
            }
        }
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j) {
                const int vi = Value(i), vj = Value(j);
                if (vi == vj) continue;
                Set(i, vj);
                Set(j, vi);
                made_ = {{i, vj}, {j, vi}};
                OneChange();
                OneExchange();
                Set(i, vi);
                Set(j, vj);
            }
        }
        made_.clear();
    }

    int MostOnOneBeat() const {
        int most = 0;
        for (int b = 0; b < n_; ++b) most = std::max(most, landings_.Count(b));
        return most;
    }

    // All but one of the throws on each shared beat move to free beats,
    // nearest values first. `keep` picks the throw that stays: the first of
    // those on its beat, the second, ... (wrapping round).
    void MoveAllSharing(int keep) {
        std::vector<std::vector<int>> onBeat(static_cast<std::size_t>(n_));
        for (int i = 0; i < n_; ++i) onBeat[static_cast<std::size_t>(Beat(i))].push_back(i);
        std::vector<int> moving;
        for (const std::vector<int>& throws : onBeat) {
            const std::size_t stays = static_cast<std::size_t>(keep) % std::max<std::size_t>(throws.size(), 1);
            for (std::size_t t = 0; t < throws.size(); ++t)
                if (t != stays) moving.push_back(throws[t]);
        }
        const std::vector<int> free = landings_.Free();
        struct Move { int cost, position, value, beat; };
        std::vector<Move> moves;
        for (const int i : moving) {
            for (const int b : free) {
                const std::vector<int> candidates = ThrowsLandingOn(i, b, n_, ceiling_);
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
        std::vector<bool> moved(static_cast<std::size_t>(n_), false), filled(static_cast<std::size_t>(n_), false);
        Changes changes;
        for (const Move& m : moves) {
            if (moved[static_cast<std::size_t>(m.position)] || filled[static_cast<std::size_t>(m.beat)]) continue;
            moved[static_cast<std::size_t>(m.position)] = filled[static_cast<std::size_t>(m.beat)] = true;
            changes.emplace_back(m.position, m.value);
        }
        if (changes.size() == moving.size()) offers_.Add(changes, static_cast<int>(changes.size()));
    }

private:
    int Value(int i) const { return values_[static_cast<std::size_t>(i)]; }
    int Beat(int i) const { return beat_[static_cast<std::size_t>(i)]; }

    void Set(int i, int v) {
        const auto k = static_cast<std::size_t>(i);
        landings_.Remove(beat_[k]);
        sum_ += v - values_[k];
        values_[k] = v;
        beat_[k] = (i + v) % n_;
        landings_.Add(beat_[k]);
    }

    // An offer: the edit under trial, if any, then `changes`.
    void Offer(std::initializer_list<std::pair<int, int>> changes, int edits) {
        Changes all = made_;
        all.insert(all.end(), changes.begin(), changes.end());
        offers_.Add(all, edits + (made_.empty() ? 0 : 1));
    }

    void ChangePair(int i, int j, int beatI, int beatJ) {
        // A throw that keeps its beat makes this a one-change offer.
        if (beatI == Beat(i) || beatJ == Beat(j)) return;
        for (const int vi : ThrowsLandingOn(i, beatI, n_, ceiling_))
            for (const int vj : ThrowsLandingOn(j, beatJ, n_, ceiling_)) Offer({{i, vi}, {j, vj}}, 2);
    }

    std::vector<int> values_;
    int n_;
    int ceiling_;
    std::vector<int> beat_;  // where each throw lands
    Landings landings_;
    OfferList& offers_;
    long sum_ = 0;
    Changes made_;
};

}  // namespace

std::vector<RepairOffer> RepairOffers(std::string_view pattern, std::size_t count) {
    const std::vector<int> values = ThrowValues(pattern);
    if (values.empty() || IsValidSiteswap(pattern) || count == 0) return {};
    OfferList offers(pattern, values);
    Search search(values, offers);
    search.OneChange();
    search.OneExchange();
    if (offers.Size() < count) search.TwoChanges();
    if (offers.Size() < count && search.Period() <= AllPairsPeriod) search.TwoEdits();
    for (int keep = 0; offers.Size() < count && keep < search.MostOnOneBeat(); ++keep) search.MoveAllSharing(keep);
    return offers.Best(count);
}

}  // namespace dcd
