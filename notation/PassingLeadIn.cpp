/*
 * Searches by bounded backtracking for a lead-in strictly plainer than the limits it is given. The
 * constructor books the balls of the start state in a table of landings, then three steps call one
 * another: Beat checks the limit and the budget, Choose picks each juggler's item for the beat,
 * and Throw sends the caught balls on to later landings before Beat takes the next beat. Finish
 * keeps a complete lead-in and tightens the limit for the rest of the search. All steps share the
 * landings, turns, rests and parts, so each undoes its own change once its recursive call returns.
 */
#include "notation/PassingLeadIn.h"

#include <algorithm>

namespace dcd {

namespace {

int Longest(const PassingState& s) {
    size_t n = 0;
    for (const JugglingState& j : s) n = std::max({n, j.Lands[0].size(), j.Lands[1].size()});
    return static_cast<int>(n);
}

// Turn::Either on one side agrees with whatever the other side holds; only Left against Right is
// refused.
bool TurnAllows(Turn have, Turn want) { return want == Turn::Either || have == Turn::Either || have == want; }

// Depth-first over each beat's items, then over where each caught ball
// goes, cutting every branch that is no plainer than the best so far.
class LeadInSearch {
public:
    LeadInSearch(const PassingState& start, const PassingState& target, int length, long budget)
        : target_(target),
          jugglers_(static_cast<int>(start.size())),
          length_(length),
          depth_(length + std::max(Longest(target), 1)),
          budget_(budget),
          lands_(Index(jugglers_, 0, 0), 0),
          turns_(start.size()),
          rest_(start.size(), false),
          parts_(start.size()),
          throwers_(static_cast<size_t>(length)) {
        for (int j = 0; j < jugglers_; ++j) {
            turns_[static_cast<size_t>(j)] = start[static_cast<size_t>(j)].Next;
            parts_[static_cast<size_t>(j)].resize(static_cast<size_t>(length));
            for (const Hand h : {Hand::Left, Hand::Right})
                for (int k = 0; k < Longest(start); ++k) {
                    const int n = start[static_cast<size_t>(j)].At(h, k);
                    if (n == 0) continue;
                    // A ball landing beyond the table has no place in the target, so Run skips the
                    // search altogether.
                    if (k >= depth_)
                        fits_ = false;
                    else
                        lands_[Index(j, HandIndex(h), k)] += n;
                }
        }
    }

    std::optional<PlainerLeadIn> Run(int unusual, int items) {
        // The caller's limits serve as the first best, so only a strictly plainer lead-in is ever
        // stored.
        best_ = {unusual, items};
        if (fits_) Beat(0, 0, 0);
        return found_;
    }

private:
    struct Thrower {
        int juggler;
        Hand hand;
        bool pair;
    };

    const PassingState& target_;
    int jugglers_, length_, depth_;
    long budget_;
    bool fits_ = true;
    // Counts balls already in the air as well as those thrown by the branch being tried, so the
    // entry for a beat is final once the search reaches that beat.
    std::vector<int> lands_;  // per juggler, hand and beat from the lead-in's start
    std::vector<Turn> turns_;
    std::vector<bool> rest_;  // the beat after a pair without `!`
    std::vector<std::vector<JugglerBeat>> parts_;
    std::vector<std::vector<Thrower>> throwers_;  // per beat
    std::pair<int, int> best_;
    std::optional<PlainerLeadIn> found_;

    size_t Index(int j, int h, int k) const {
        return ((static_cast<size_t>(j) * 2 + static_cast<size_t>(h)) * static_cast<size_t>(depth_)) +
               static_cast<size_t>(k);
    }
    int Cap(int j, Hand h, int k) const { return target_[static_cast<size_t>(j)].At(h, k - length_); }
    // Compares unusual throws first and items second: against a best of (1, 5), (1, 4) goes on
    // while (1, 5) and (2, 0) are cut. Both counts only grow along a branch, so cutting early
    // loses nothing.
    bool Worse(int unusual, int items) const { return std::pair<int, int>{unusual, items} >= best_; }

    void Beat(int t, int unusual, int items) {
        // Once the budget is spent every further call returns here, and Run still gives back the
        // best found until then.
        if (Worse(unusual, items) || --budget_ < 0) return;
        if (t == length_) return Finish(unusual, items);
        Choose(t, 0, unusual, items);
    }

    void Finish(int unusual, int items) {
        for (int j = 0; j < jugglers_; ++j)
            if (!TurnAllows(turns_[static_cast<size_t>(j)], target_[static_cast<size_t>(j)].Next)) return;
        // Every ball is thrown on into `target` and none exceeds it: with as
        // many balls, the state is `target`'s.
        best_ = {unusual, items};
        PlainerLeadIn found{parts_, unusual, items};
        found_ = std::move(found);
    }

    int Caught(int j, Hand h, int t) const { return lands_[Index(j, HandIndex(h), t)]; }

    // Juggler j's item on beat t, then the next juggler's.
    void Choose(int t, int j, int unusual, int items) {
        if (j == jugglers_) return Throw(t, 0, 0, depth_ * 2 * jugglers_, unusual, items);
        const size_t js = static_cast<size_t>(j);
        JugglerBeat& beat = parts_[js][static_cast<size_t>(t)];
        beat = JugglerBeat{};
        // The empty beat after a pair cannot catch a ball. It adds no item and leaves the async
        // turn as it was.
        if (rest_[js]) {
            if (Caught(j, Hand::Left, t) || Caught(j, Hand::Right, t)) return;
            rest_[js] = false;
            Choose(t, j + 1, unusual, items);
            rest_[js] = true;
            return;
        }
        const Turn turn = turns_[js];
        std::vector<Thrower>& throwers = throwers_[static_cast<size_t>(t)];
        for (const Hand h : {Hand::Right, Hand::Left}) {
            // An async item throws with one hand, so a ball landing in the other hand rules this
            // choice out. An item that catches nothing is still tried and counted, as it passes
            // the turn on.
            if (!TurnAllows(turn, h == Hand::Left ? Turn::Left : Turn::Right) || Caught(j, OtherHand(h), t)) continue;
            beat.Kind = BeatKind::Async;
            beat.AsyncHand = h;
            turns_[js] = OtherHand(h) == Hand::Left ? Turn::Left : Turn::Right;
            throwers.push_back({j, h, false});
            Choose(t, j + 1, unusual, items + 1);
            throwers.pop_back();
            turns_[js] = turn;
        }
        for (const bool bang : {false, true}) {
            // A pair without `!` takes two beats, so it cannot start on the lead-in's last one.
            // With `!` it fits there but counts as one unusual throw.
            if (!bang && t + 1 >= length_) continue;
            beat = JugglerBeat{};
            beat.Kind = BeatKind::Sync;
            rest_[js] = !bang;
            throwers.push_back({j, Hand::Left, true});
            throwers.push_back({j, Hand::Right, true});
            Choose(t, j + 1, unusual + (bang ? 1 : 0), items + 1);
            throwers.resize(throwers.size() - 2);
            rest_[js] = false;
        }
        beat = JugglerBeat{};
    }

    // Sends the next ball of the beat's thrower i (the `done` thrown so far
    // went to places numbered up to `last`: a hand's balls go in one order
    // only).
    void Throw(int t, size_t i, int done, int last, int unusual, int items) {
        if (Worse(unusual, items) || --budget_ < 0) return;
        const std::vector<Thrower>& throwers = throwers_[static_cast<size_t>(t)];
        if (i == throwers.size()) return Beat(t + 1, unusual, items);
        const Thrower by = throwers[i];
        // The hand must throw exactly as many balls as it caught; only then is the next thrower
        // served, with `done` starting again at 0.
        if (done == Caught(by.juggler, by.hand, t)) return Throw(t, i + 1, 0, depth_ * 2 * jugglers_, unusual, items);
        auto& list = parts_[static_cast<size_t>(by.juggler)][static_cast<size_t>(t)].Throws[HandIndex(by.hand)];
        for (int k = t + 1; k < depth_; ++k)
            for (int to = 0; to < jugglers_; ++to)
                for (const Hand h : {Hand::Left, Hand::Right}) {
                    const int place = (k * jugglers_ + to) * 2 + HandIndex(h);
                    // Balls of one hand are interchangeable, so their places may not decrease,
                    // which avoids trying the same multiplex in several orders. Equal places are
                    // allowed.
                    if (done > 0 && place < last) continue;
                    int& lands = lands_[Index(to, HandIndex(h), k)];
                    // Landings past the lead-in belong to the target and may not exceed its count
                    // there. Earlier ones have no cap here, as Choose later decides whether they
                    // can be caught.
                    if (k >= length_ && lands + 1 > Cap(to, h, k)) continue;
                    const int v = k - t;
                    // An odd value normally changes hands and an even one does not. From the right
                    // hand, a 3 to a left hand is uncrossed, while a 4 to a left hand is crossed.
                    const bool crossing = ((v % 2 == 1) != (h != by.hand));
                    // In a pair an odd value is what counts as unusual, crossed or not; in an
                    // async throw it is the crossing.
                    const int odd = by.pair ? v % 2 : (crossing ? 1 : 0);
                    ++lands;
                    list.push_back({v, crossing, to});
                    Throw(t, i, done + 1, place, unusual + odd, items);
                    list.pop_back();
                    --lands;
                }
    }
};

// Applied only to the finished result, because the search adds and removes throws at the end of
// each list and depends on that order.
void SortThrows(std::vector<PassThrow>& throws) {
    std::stable_sort(throws.begin(), throws.end(), [](const PassThrow& a, const PassThrow& b) {
        if (a.Value != b.Value) return a.Value > b.Value;
        if (a.Crossing != b.Crossing) return !a.Crossing;
        return a.To < b.To;
    });
}

}  // namespace

std::optional<PlainerLeadIn> FindPlainerLeadIn(const PassingState& start, const PassingState& target, int length,
                                               int unusual, int items, long budget) {
    LeadInSearch search(start, target, length, budget);
    std::optional<PlainerLeadIn> found = search.Run(unusual, items);
    if (found)
        for (auto& part : found->Parts)
            for (JugglerBeat& b : part)
                for (auto& list : b.Throws) SortThrows(list);
    return found;
}

}  // namespace dcd
