/*
 * Finds the shortest run of beats that takes a juggling state into the start of a passing pattern.
 * Search tries lengths from zero up and, for each start and entry that Fits, builds one
 * JugglerPlans per juggler. BestChoice then picks one Key per juggler so that the fewest throws
 * are unusual. The winning keys are turned back into moves, laid out as beats by ItemBeats and
 * given their throws by ThrowCaughtBalls; SeekPlainer may then replace the result with a plainer
 * one of the same length. The steps share one numbering of ball and place classes, and they count
 * on Fits and on equal ball totals, so that there are as many places as caught balls.
 */
#include "notation/PassingTransition.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "notation/Notation.h"
#include "notation/PassingLeadIn.h"

namespace dcd {

namespace {

// One past the last beat stored for either hand of any juggler, so the result is 0 for a state
// whose lists are all empty.
int StateLength(const PassingState& s) {
    int n = 0;
    for (const JugglingState& j : s)
        n = std::max({n, static_cast<int>(j.Lands[0].size()), static_cast<int>(j.Lands[1].size())});
    return n;
}

int BallsIn(const PassingState& s) {
    int n = 0;
    for (const JugglingState& j : s)
        for (const auto& lands : j.Lands)
            for (const int c : lands) n += c;
    return n;
}

// The balls of `start` landing at `length` or later fit within `target`.
bool Fits(const PassingState& start, int length, const PassingState& target) {
    // Beat k of the start is beat k - length of the target: with a length of 2, balls landing on
    // beat 3 are held against the target's beat 1. A start that ends before `length` has nothing
    // left to compare and fits.
    for (size_t j = 0; j < start.size(); ++j)
        for (const Hand h : {Hand::Left, Hand::Right})
            for (int k = length; k < StateLength(start); ++k)
                if (start[j].At(h, k) > target[j].At(h, k - length)) return false;
    return true;
}

// Either on one side accepts whatever the other side has; only Left against Right is refused.
bool TurnFits(Turn have, Turn want) { return want == Turn::Either || have == Turn::Either || have == want; }

// A class of caught balls or of places: the beat's parity and the hand.
int ClassOf(int beat, Hand h) { return (beat % 2) * 2 + HandIndex(h); }

// Counts of caught balls thrown from pairs, per class, 16 bits each.
using Key = uint64_t;
// Class 2 with a count of 3 is 3 << 32. Adding two keys adds their counts class by class, which
// the sums over beats and jugglers rely on; a count must stay below 65536 or it would carry into
// the next class.
Key KeyOf(int cls, int count) { return static_cast<Key>(count) << (16 * cls); }
int CountIn(Key key, int cls) { return static_cast<int>((key >> (16 * cls)) & 0xFFFF); }

// Compared in order, bangs before items: a run with one bang fewer wins however many more items it
// has.
struct Score {
    int bangs = 0;
    int items = 0;
    bool operator<(const Score& o) const { return std::tie(bangs, items) < std::tie(o.bangs, o.items); }
};

enum class Move : uint8_t { AsyncRight, AsyncLeft, PairThenRest, PairBang };

// One juggler's item runs over the lead-in, the best per key.
class JugglerPlans {
public:
    // Works forward one beat at a time. Extend writes only to layers t + 1 and t + 2, so the map
    // being walked doesn't change under the loop, and a layer is final before anything is built on
    // it. The links back that Moves follows depend on that.
    JugglerPlans(const JugglingState& start, int length, Turn end)
        : start_(start), length_(length), layers_(static_cast<size_t>(length) + 1) {
        // The run begins with no beats played, nothing thrown from a pair and the async turn the
        // state prescribes.
        layers_[0][static_cast<size_t>(start.Next)][0] = Entry{};
        for (int t = 0; t < length; ++t)
            for (size_t turn = 0; turn < 3; ++turn)
                for (const auto& [key, entry] : layers_[static_cast<size_t>(t)][turn])
                    Extend(t, static_cast<Turn>(turn), key, entry);
        for (size_t turn = 0; turn < 3; ++turn) {
            // Runs that leave the wrong hand to throw next are dropped here; of the others that
            // share a key, the better score is kept, and on a tie the turn met first.
            if (!TurnFits(static_cast<Turn>(turn), end)) continue;
            for (const auto& [key, entry] : layers_[static_cast<size_t>(length)][turn]) {
                const auto it = ends_.find(key);
                if (it == ends_.end() || entry.score < it->second.first.score)
                    ends_[key] = {entry, static_cast<Turn>(turn)};
            }
        }
    }

    bool Empty() const { return ends_.empty(); }
    // The best score for each key.
    std::vector<std::pair<Key, Score>> Options() const {
        std::vector<std::pair<Key, Score>> out;
        for (const auto& [key, e] : ends_) out.emplace_back(key, e.first.score);
        return out;
    }

    // The moves that reach `key`, first to last.
    std::vector<Move> Moves(Key key) const {
        std::vector<Move> moves;
        const auto& [last, turn] = ends_.at(key);
        Entry e = last;
        int t = length_;
        Turn at = turn;
        while (t > 0) {
            moves.push_back(e.move);
            // A pair with its rest spans two beats, so its predecessor lies two layers back; the
            // other moves go back one.
            const int back = e.move == Move::PairThenRest ? 2 : 1;
            const Key previousKey = e.previousKey;
            at = e.previousTurn;
            t -= back;
            // Both the turn and the key of the predecessor are needed, because the same key can
            // stand under several turns of one layer.
            e = layers_[static_cast<size_t>(t)][static_cast<size_t>(at)].at(previousKey);
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

private:
    struct Entry {
        Score score;
        Key previousKey = 0;
        Turn previousTurn = Turn::Either;
        Move move = Move::AsyncRight;
    };

    bool Lands(Hand h, int t) const { return start_.At(h, t) > 0; }

    // Keeps the new way of reaching a beat, turn and key only if it scores strictly better, so the
    // first of two equal ways stays. The stored link is the key before `added`, which is the one
    // the earlier layer holds.
    void Offer(int t, Turn turn, Key key, const Entry& from, Move move, Key added, Score score) {
        auto& layer = layers_[static_cast<size_t>(t)][static_cast<size_t>(turn)];
        const Key next = key + added;
        const auto it = layer.find(next);
        if (it != layer.end() && !(score < it->second.score)) return;
        layer[next] = Entry{score, key, from.previousTurn, move};
    }

    void Extend(int t, Turn turn, Key key, const Entry& e) {
        for (const Hand h : {Hand::Right, Hand::Left}) {
            // The cast relies on Turn and Hand numbering left and right alike. With the turn still
            // Either, both hands are tried.
            const bool mayThrow = turn == Turn::Either || turn == static_cast<Turn>(h);
            // The other hand doesn't throw on this beat, so a ball landing there would be left
            // unthrown. A throwing hand that receives nothing is allowed: it is an empty async
            // throw that still passes the turn on.
            if (!mayThrow || Lands(OtherHand(h), t)) continue;
            Entry from = e;
            from.previousTurn = turn;
            Offer(t + 1, static_cast<Turn>(OtherHand(h)), key, from,
                  h == Hand::Right ? Move::AsyncRight : Move::AsyncLeft, 0, {e.score.bangs, e.score.items + 1});
        }
        // Only balls thrown from pairs enter the key. Those thrown async follow later as the
        // caught total less these, in BallClasses.
        const Key caught = KeyOf(ClassOf(t, Hand::Left), start_.At(Hand::Left, t)) +
                           KeyOf(ClassOf(t, Hand::Right), start_.At(Hand::Right, t));
        Entry from = e;
        from.previousTurn = turn;
        // The rest beat throws nothing, so it must lie within the lead-in and no ball may land on
        // it. A pair leaves the async turn as it was, and therefore `turn` is passed on unchanged.
        if (t + 2 <= length_ && !Lands(Hand::Left, t + 1) && !Lands(Hand::Right, t + 1))
            Offer(t + 2, turn, key, from, Move::PairThenRest, caught, {e.score.bangs, e.score.items + 1});
        Offer(t + 1, turn, key, from, Move::PairBang, caught, {e.score.bangs + 1, e.score.items + 1});
    }

    // Held by reference: the state must outlive the plans built from it.
    const JugglingState& start_;
    int length_;
    // Indexed by beats played, then by turn, then by key; an item of two beats leaves no entry in
    // the layer between.
    std::vector<std::array<std::map<Key, Entry>, 3>> layers_;
    std::map<Key, std::pair<Entry, Turn>> ends_;
};

// The caught balls of the lead-in per class, and the places left in TO's
// state per class.
struct Classes {
    std::array<int, 4> caught{};
    std::array<int, 4> places{};
};

// Beats are numbered from the start of the lead-in for balls and places alike, hence `length + k`,
// so that equal parity means an even throw. The start must fit the target at this length;
// otherwise a place count could go negative.
Classes CountClasses(const PassingState& start, int length, const PassingState& target) {
    Classes c;
    for (size_t j = 0; j < start.size(); ++j)
        for (const Hand h : {Hand::Left, Hand::Right}) {
            for (int t = 0; t < length; ++t) c.caught[static_cast<size_t>(ClassOf(t, h))] += start[j].At(h, t);
            for (int k = 0; k < StateLength(target); ++k)
                c.places[static_cast<size_t>(ClassOf(length + k, h))] +=
                    target[j].At(h, k) - start[j].At(h, length + k);
        }
    return c;
}

// Whether a ball of class `ball` (0-3 async, 4-7 from a pair) reaches a
// place of class `place` without an unusual throw.
bool Plain(int ball, int place) {
    const int parity = (ball % 4) / 2, hand = ball % 2;
    const int placeParity = place / 2, placeHand = place % 2;
    // From a pair, only an odd value is unusual and `x` costs nothing, so the hand doesn't matter.
    if (ball >= 4) return parity == placeParity;  // an even value from a pair
    // An uncrossed async throw returns to the same hand on an even value and changes hands on an
    // odd one. Class 1 (even beat, right) thus reaches class 2 (odd beat, left) plainly, as a 3
    // would, but not class 3.
    return (parity == placeParity) == (hand == placeHand);
}

// The most balls matched to places by plain throws, and how many of each
// ball class go to each place class.
int PlainFlow(const std::array<int, 8>& balls, const std::array<int, 4>& places,
              std::array<std::array<int, 4>, 8>* flow) {
    // Nodes: 0 source, 1-8 balls, 9-12 places, 13 sink.
    std::array<std::array<int, 14>, 14> cap{};
    // A maximum flow: the source feeds each ball class its count, each place class drains its own
    // count to the sink, and the edges between are wide enough that only those counts limit the
    // flow.
    for (size_t b = 0; b < 8; ++b) {
        cap[0][1 + b] = balls[b];
        for (size_t p = 0; p < 4; ++p)
            if (Plain(static_cast<int>(b), static_cast<int>(p))) cap[1 + b][9 + p] = 1 << 20;
    }
    for (size_t p = 0; p < 4; ++p) cap[9 + p][13] = places[p];
    const auto original = cap;
    int total = 0;
    for (;;) {
        std::array<int, 14> parent;
        parent.fill(-1);
        // Marks the source as visited, so the search can't come back to it.
        parent[0] = 0;
        std::vector<int> queue{0};
        // Breadth first over edges with room left, stopping once the sink is reached. The queue
        // grows during the walk, so it is read by index.
        for (size_t q = 0; q < queue.size() && parent[13] < 0; ++q)
            for (int v = 0; v < 14; ++v)
                if (parent[static_cast<size_t>(v)] < 0 &&
                    cap[static_cast<size_t>(queue[q])][static_cast<size_t>(v)] > 0) {
                    parent[static_cast<size_t>(v)] = queue[q];
                    queue.push_back(v);
                }
        if (parent[13] < 0) break;
        int push = 1 << 30;
        for (int v = 13; v != 0; v = parent[static_cast<size_t>(v)])
            push = std::min(push, cap[static_cast<size_t>(parent[static_cast<size_t>(v)])][static_cast<size_t>(v)]);
        for (int v = 13; v != 0; v = parent[static_cast<size_t>(v)]) {
            // Room is taken along the path and given back in the opposite direction, so a later
            // path can undo an earlier match that blocks a better one.
            cap[static_cast<size_t>(parent[static_cast<size_t>(v)])][static_cast<size_t>(v)] -= push;
            cap[static_cast<size_t>(v)][static_cast<size_t>(parent[static_cast<size_t>(v)])] += push;
        }
        total += push;
    }
    // The room used up on an edge is the number of balls sent along it.
    if (flow)
        for (size_t b = 0; b < 8; ++b)
            for (size_t p = 0; p < 4; ++p) (*flow)[b][p] = original[1 + b][9 + p] - cap[1 + b][9 + p];
    return total;
}

// With 3 balls caught in class 1 and 2 of them thrown from pairs, class 1 keeps 1 and class 5 gets
// 2.
std::array<int, 8> BallClasses(const Classes& c, Key pairs) {
    std::array<int, 8> balls{};
    for (size_t cls = 0; cls < 4; ++cls) {
        balls[4 + cls] = CountIn(pairs, static_cast<int>(cls));
        balls[cls] = c.caught[cls] - CountIn(pairs, static_cast<int>(cls));
    }
    return balls;
}

// The best lead-in of one length from one start into one entry.
struct Choice {
    int unusual = 0;
    int items = 0;
    std::vector<Key> keys;  // per juggler
};

// Past these the weighing of item runs keeps only the best-scored (fewest
// `!`, then items): the length stays the shortest, the preference among
// lead-ins of that length is then only nearly kept (many jugglers with
// high throws).
constexpr size_t MaxOptionsPerJuggler = 64;
constexpr size_t MaxSums = 1024;

template <typename Entry>
void KeepBest(std::map<Key, Entry>& entries, size_t most) {
    if (entries.size() <= most) return;
    std::vector<std::pair<Score, Key>> ranked;
    ranked.reserve(entries.size());
    for (const auto& [key, e] : entries) ranked.emplace_back(e.score, key);
    // Only the best `most` need to come first, in no particular order. The key breaks equal
    // scores, so the same entries are kept on each run.
    std::nth_element(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(most), ranked.end(),
                     [](const auto& a, const auto& b) {
                         return std::tie(a.first.bangs, a.first.items, a.second) <
                                std::tie(b.first.bangs, b.first.items, b.second);
                     });
    std::map<Key, Entry> kept;
    for (size_t i = 0; i < most; ++i) kept.emplace(ranked[i].second, std::move(entries.at(ranked[i].second)));
    entries = std::move(kept);
}

// Adds the jugglers one at a time. Layer j holds the best score for each total key over the first
// j jugglers, since the matching depends on the totals and not on who threw what. Each Sum
// remembers the total before it and the key added, which leads back to one key per juggler.
std::optional<Choice> BestChoice(const std::vector<JugglerPlans>& plans, const Classes& classes) {
    // Over the jugglers, the best score per sum of keys, with the way back.
    struct Sum {
        Score score;
        Key previous = 0;
        Key key = 0;
    };
    std::vector<std::map<Key, Sum>> layers(1);
    layers[0][0] = Sum{};
    for (const JugglerPlans& p : plans) {
        struct Option {
            Score score;
        };
        std::map<Key, Option> ranked;
        for (const auto& [key, score] : p.Options()) ranked[key] = Option{score};
        KeepBest(ranked, MaxOptionsPerJuggler);
        std::map<Key, Sum> next;
        for (const auto& [sum, so] : layers.back())
            for (const auto& [key, option] : ranked) {
                const Score sc{so.score.bangs + option.score.bangs, so.score.items + option.score.items};
                const auto it = next.find(sum + key);
                if (it != next.end() && !(sc < it->second.score)) continue;
                next[sum + key] = Sum{sc, sum, key};
            }
        // Trimmed before the next juggler is added, so each remembered total is still present in
        // its layer.
        KeepBest(next, MaxSums);
        layers.push_back(std::move(next));
    }
    const auto keysOf = [&](Key sum) {
        std::vector<Key> keys(plans.size());
        for (size_t j = plans.size(); j > 0; --j) {
            const Sum& s = layers[j].at(sum);
            keys[j - 1] = s.key;
            sum = s.previous;
        }
        return keys;
    };
    const std::map<Key, Sum>& sums = layers.back();
    std::optional<Choice> best;
    int caught = 0;
    for (const int c : classes.caught) caught += c;
    for (const auto& [sum, s] : sums) {
        // Each ball without a plain match costs one unusual throw. With 5 balls caught, 4 matched
        // and 1 bang, the result is 2.
        const int unusual = s.score.bangs + caught - PlainFlow(BallClasses(classes, sum), classes.places, nullptr);
        if (!best || std::tie(unusual, s.score.items) < std::tie(best->unusual, best->items))
            best = Choice{unusual, s.score.items, {sum}};
    }
    // Until here `keys` held only the winning total; now it is unfolded into one key per juggler.
    if (best) best->keys = keysOf(best->keys[0]);
    return best;
}

void SortThrows(std::vector<PassThrow>& throws) {
    std::stable_sort(throws.begin(), throws.end(), [](const PassThrow& a, const PassThrow& b) {
        if (a.Value != b.Value) return a.Value > b.Value;
        if (a.Crossing != b.Crossing) return !a.Crossing;
        return a.To < b.To;
    });
}

// Each part comes out exactly as long as the lead-in, which lets ThrowCaughtBalls index it by
// beat. The throws are left empty.
std::vector<std::vector<JugglerBeat>> ItemBeats(const std::vector<std::vector<Move>>& moves) {
    std::vector<std::vector<JugglerBeat>> parts(moves.size());
    for (size_t j = 0; j < moves.size(); ++j)
        for (const Move m : moves[j]) {
            JugglerBeat b;
            if (m == Move::AsyncRight || m == Move::AsyncLeft) {
                b.Kind = BeatKind::Async;
                b.AsyncHand = m == Move::AsyncRight ? Hand::Right : Hand::Left;
                parts[j].push_back(b);
                continue;
            }
            b.Kind = BeatKind::Sync;
            parts[j].push_back(b);
            if (m == Move::PairThenRest) parts[j].push_back(JugglerBeat{});
        }
    return parts;
}

struct Ball {
    int t;
    int juggler;
    Hand hand;
    int cls;  // 0-3 async, 4-7 from a pair
};
struct Spot {
    int k;
    int juggler;
    Hand hand;
    int cls;
};

// Throws every caught ball to a place: the plain matches first, each to
// its own juggler's place where one is left, then the rest.
void ThrowCaughtBalls(const PassingState& start, const PassingState& target, int length, const Classes& classes,
                      std::vector<std::vector<JugglerBeat>>& parts) {
    std::vector<Ball> balls;
    std::vector<Spot> spots;
    std::array<int, 8> counts{};
    for (int t = 0; t < length; ++t)
        for (size_t j = 0; j < start.size(); ++j)
            for (const Hand h : {Hand::Left, Hand::Right})
                for (int n = 0; n < start[j].At(h, t); ++n) {
                    // The kind of beat the ball is caught on decides its class, so the beats must
                    // be laid out before this runs.
                    const bool pair = parts[j][static_cast<size_t>(t)].Kind == BeatKind::Sync;
                    const int cls = (pair ? 4 : 0) + ClassOf(t, h);
                    balls.push_back({t, static_cast<int>(j), h, cls});
                    ++counts[static_cast<size_t>(cls)];
                }
    for (int k = 0; k < StateLength(target); ++k)
        for (size_t j = 0; j < target.size(); ++j)
            for (const Hand h : {Hand::Left, Hand::Right})
                for (int n = target[j].At(h, k) - start[j].At(h, length + k); n > 0; --n)
                    spots.push_back({k, static_cast<int>(j), h, ClassOf(length + k, h)});
    std::array<std::array<int, 4>, 8> flow{};
    PlainFlow(counts, classes.places, &flow);
    std::vector<bool> thrown(balls.size(), false), filled(spots.size(), false);
    // Hands out the flow found above. Each plain throw uses up one unit between its two classes,
    // so taking own places first shifts who catches what but loses no plain match. The second call
    // ignores the flow and puts the remaining balls into the remaining places.
    const auto pass = [&](bool plainOnly) {
        for (int own = 1; own >= 0; --own)
            for (size_t b = 0; b < balls.size(); ++b) {
                if (thrown[b]) continue;
                for (size_t s = 0; s < spots.size(); ++s) {
                    if (filled[s] || (own == 1 && spots[s].juggler != balls[b].juggler)) continue;
                    int& f = flow[static_cast<size_t>(balls[b].cls)][static_cast<size_t>(spots[s].cls)];
                    if (plainOnly && f == 0) continue;
                    if (plainOnly) --f;
                    thrown[b] = filled[s] = true;
                    PassThrow th;
                    // In a lead-in of 3 beats, a ball caught on beat 1 and sent to the target's
                    // beat 2 is a 3 + 2 - 1 = 4. The value is at least 1, since t is below the
                    // length.
                    th.Value = length + spots[s].k - balls[b].t;
                    // Tests where the throw lands uncrossed, so the value has to be set first.
                    th.Crossing = th.LandsIn(balls[b].hand) != spots[s].hand;
                    th.To = spots[s].juggler;
                    parts[static_cast<size_t>(balls[b].juggler)][static_cast<size_t>(balls[b].t)]
                        .Throws[static_cast<size_t>(HandIndex(balls[b].hand))]
                        .push_back(th);
                    break;
                }
            }
    };
    pass(true);
    pass(false);
    for (auto& part : parts)
        for (JugglerBeat& b : part)
            for (auto& list : b.Throws) SortThrows(list);
}

int CountUnusual(const std::vector<std::vector<JugglerBeat>>& parts, int& items) {
    int unusual = 0;
    items = 0;
    for (const auto& part : parts)
        for (size_t i = 0; i < part.size(); ++i) {
            const JugglerBeat& b = part[i];
            if (b.Kind == BeatKind::Rest) continue;
            ++items;
            // A pair not followed by a Rest beat carries a `!`, also when it ends the part. A pair
            // without the rest that holds a 4 and a 3 thus counts 2: one for the bang, one for the
            // odd value.
            if (b.Kind == BeatKind::Sync && (i + 1 >= part.size() || part[i + 1].Kind != BeatKind::Rest)) ++unusual;
            for (const auto& list : b.Throws)
                for (const PassThrow& t : list)
                    unusual += b.Kind == BeatKind::Async ? (t.Crossing ? 1 : 0) : t.Value % 2;
        }
    return unusual;
}

struct Start {
    PassingExit exit;
    PassingState state;
};

// The lead-in above throws every ball caught within it straight into TO.
// On small cases every throw is tried as well, balls caught in the lead-in
// thrown on within it too (gathering them into a multiplex can save items
// or unusual throws), and a plainer lead-in of the same length replaces
// it; the first exit and TO as written still win ties.
void SeekPlainer(const std::vector<Start>& starts, const std::array<PassingState, 2>& entries, int mirrors,
                 PassingTransition& t) {
    constexpr int MostJugglers = 3, MostBeats = 4, MostBalls = 12;
    constexpr long Budget = 200000;
    // An empty lead-in has nothing to improve, and larger cases keep what they have.
    if (t.Beats == 0 || t.Start.size() > static_cast<size_t>(MostJugglers) || t.Beats > MostBeats ||
        BallsIn(t.Start) > MostBalls)
        return;
    for (const Start& s : starts)
        for (int m = 0; m < mirrors; ++m) {
            const PassingState& target = entries[static_cast<size_t>(m)];
            if (!Fits(s.state, t.Beats, target)) continue;
            // The current score is passed in and updated after each replacement, so later starts
            // and mirrors are measured against the best so far.
            std::optional<PlainerLeadIn> p = FindPlainerLeadIn(s.state, target, t.Beats, t.Unusual, t.Items, Budget);
            if (!p) continue;
            t.Parts = std::move(p->Parts);
            t.Text = WritePassing(t.Parts);
            t.From = s.exit;
            t.ToMirrored = m == 1;
            t.Start = s.state;
            t.Unusual = CountUnusual(t.Parts, t.Items);
        }
}

PassingTransition Search(const std::vector<Start>& starts, const PassingPattern& to) {
    // The second entry stays empty when the pattern has pairs; `mirrors` keeps the loops away from
    // it.
    const std::array<PassingState, 2> entries{PassingEntryState(to, false),
                                              to.PureAsync() ? PassingEntryState(to, true) : PassingState{}};
    const int mirrors = to.PureAsync() ? 2 : 1;
    int longest = 0;
    for (const Start& s : starts) longest = std::max(longest, StateLength(s.state));
    // From `longest` on, no ball of any start is left to land, so Fits holds. One further beat is
    // then enough to turn a wrong async turn round, while jugglers with the right turn play a
    // pair.
    for (int length = 0; length <= longest + 2; ++length) {
        struct Best {
            Choice choice;
            const Start* start;
            int mirror;
        };
        std::optional<Best> best;
        for (const Start& s : starts)
            for (int m = 0; m < mirrors; ++m) {
                const PassingState& target = entries[static_cast<size_t>(m)];
                if (!Fits(s.state, length, target)) continue;
                std::vector<JugglerPlans> plans;
                bool possible = true;
                for (size_t j = 0; j < s.state.size() && possible; ++j) {
                    plans.emplace_back(s.state[j], length, target[j].Next);
                    possible = !plans.back().Empty();
                }
                if (!possible) continue;
                const std::optional<Choice> c = BestChoice(plans, CountClasses(s.state, length, target));
                // The strict comparison keeps the earlier candidate on a tie, so the order of
                // `starts` matters and the unmirrored entry goes first.
                if (c && (!best || std::tie(c->unusual, c->items) < std::tie(best->choice.unusual, best->choice.items)))
                    best = Best{*c, &s, m};
            }
        if (!best) continue;
        const PassingState& target = entries[static_cast<size_t>(best->mirror)];
        const PassingState& start = best->start->state;
        std::vector<std::vector<Move>> moves;
        // The plans of the search are gone by now, so the winner's are built again; the same input
        // gives the same keys.
        for (size_t j = 0; j < start.size(); ++j)
            moves.push_back(JugglerPlans(start[j], length, target[j].Next).Moves(best->choice.keys[j]));
        PassingTransition t;
        t.Parts = ItemBeats(moves);
        ThrowCaughtBalls(start, target, length, CountClasses(start, length, target), t.Parts);
        t.Text = length == 0 ? "" : WritePassing(t.Parts);
        t.From = best->start->exit;
        t.ToMirrored = best->mirror == 1;
        t.Start = start;
        t.Beats = length;
        t.Unusual = CountUnusual(t.Parts, t.Items);
        // Comes last because it reads the length, start and score just stored in `t`.
        SeekPlainer(starts, entries, mirrors, t);
        return t;
    }
    throw Error("transition: no lead-in found");
}

void CheckPair(const PassingPattern& from, const PassingPattern& to) {
    if (from.Jugglers() != to.Jugglers())
        throw Error("transition: " + std::to_string(from.Jugglers()) + " jugglers cannot change into " +
                    std::to_string(to.Jugglers()));
    const PassingFacts f = Facts(from), t = Facts(to);
    // Checked before the ball totals, which are only meaningful for valid patterns.
    if (!f.Valid || !t.Valid) throw Error("transition: both patterns must be valid");
    if (f.Balls != t.Balls)
        throw Error("transition: " + std::to_string(f.Balls) + " balls cannot change into " + std::to_string(t.Balls));
}

}  // namespace

// Works on its own copy. Values and crossings stay as they are, since exchanging both hands keeps
// each throw's relation between them.
PassingPattern MirroredPassing(PassingPattern pattern) {
    for (auto& part : pattern.Parts)
        for (JugglerBeat& b : part) {
            std::swap(b.Throws[0], b.Throws[1]);
            b.AsyncHand = OtherHand(b.AsyncHand);
        }
    return pattern;
}

std::vector<PassingExit> PassingExits(const PassingPattern& from) {
    std::vector<PassingExit> exits;
    // Unmirrored exits come first, and the search prefers earlier ones on a tie.
    for (const bool mirrored : {false, true}) {
        if (mirrored && !from.PureAsync()) break;
        for (int cycle = 0; cycle < from.HandCycleCycles(); ++cycle) exits.push_back({cycle, mirrored});
    }
    return exits;
}

PassingState PassingExitState(const PassingPattern& from, PassingExit exit) {
    // Mirrors first, then counts whole cycles: with a period of 3, Cycle 1 is the state at beat 3.
    return PassingStateAt(exit.Mirrored ? MirroredPassing(from) : from, exit.Cycle * from.Period());
}

PassingState PassingEntryState(const PassingPattern& to, bool mirrored) {
    return PassingStateAt(mirrored ? MirroredPassing(to) : to, 0);
}

PassingTransition FindPassingTransition(const PassingPattern& from, const PassingPattern& to) {
    CheckPair(from, to);
    std::vector<Start> starts;
    for (const PassingExit exit : PassingExits(from)) starts.push_back({exit, PassingExitState(from, exit)});
    return Search(starts, to);
}

PassingTransition FindPassingTransitionFromState(const PassingState& start, const PassingPattern& to) {
    // Must hold before the search, which indexes the target's jugglers by those of the start.
    if (static_cast<int>(start.size()) != to.Jugglers())
        throw Error("transition: " + std::to_string(start.size()) + " jugglers cannot change into " +
                    std::to_string(to.Jugglers()));
    if (!Facts(to).Valid) throw Error("transition: the pattern must be valid");
    // Mirroring moves balls between hands without changing their number, so checking the
    // unmirrored entry covers both.
    if (BallsIn(start) != BallsIn(PassingEntryState(to, false))) throw Error("transition: the ball counts differ");
    // There is no pattern being left here, so the result's From is just the default exit.
    return Search({{PassingExit{}, start}}, to);
}

}  // namespace dcd
