// The passing search: a depth-first walk over the pattern's throws, beat by
// beat and within a beat juggler by juggler, the landing places taken so far
// kept in a table of (juggler, beat) so that a throw is tested with one
// look-up. The first throw bounds every later one (it is the highest of the
// listed form), and the throw sum is bounded from both sides; a complete
// candidate is then tested for the class's highest form, for joining all
// jugglers and for being prime.
#include "generator/core/PassingSearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "generator/core/PassingForms.h"
#include "generator/core/SearchPacer.h"
#include "notation/Notation.h"

namespace dcd::detail {

namespace {

// An index into the tables, from a position worked out in int.
inline size_t Index(int i) { return static_cast<size_t>(i); }

class PassingSearch {
public:
    PassingSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink)
        : progress_(progress), sink_(sink), pacer_(progress, sink), form_(unit.Jugglers, unit.Period) {
        jugglers_ = unit.Jugglers;
        period_ = unit.Period;
        highest_ = unit.GenMaxThrow;
        target_ = unit.PropCount * unit.Period;
        lowest_ = unit.LowestAllowedThrow;
        allowConsecutiveOnes_ = unit.AllowConsecutiveOnes;
        allowNonPrimes_ = unit.AllowNonPrimes;
        wantsPatterns_ = sink.WantsPatterns();
        std::fill(std::begin(allowed_), std::end(allowed_), true);
        for (char c : unit.ExcludedThrows) allowed_[ThrowValue(static_cast<unsigned char>(c))] = false;
        codes_.assign(Index(jugglers_ * period_), 0);
        taken_.assign(Index(jugglers_ * period_), 0);
    }

    void Run() {
        if (!pacer_.Start()) return;
        Place(0, 0);
    }

private:
    // Chooses the throw at position pos (beat pos / jugglers, juggler pos %
    // jugglers); sum is the prefix's throw sum.
    void Place(int pos, int sum) {
        if (stopped_ || !pacer_.Step()) {
            stopped_ = true;
            return;
        }
        const int beat = pos / jugglers_;
        const int juggler = pos % jugglers_;
        const int remaining = jugglers_ * period_ - pos - 1;
        const int topCode = pos == 0 ? highest_ * jugglers_ + jugglers_ - 1 : codes_[0];
        const int topValue = topCode / jugglers_;
        for (int code = topCode; code >= 0; --code) {
            const int value = code / jugglers_;
            const int rank = code % jugglers_;
            // The throws still to come lie between the lowest allowed throw and the first.
            if (sum + value + remaining * topValue < target_) return;  // and every lower code too
            if (sum + value + remaining * lowest_ > target_) continue;
            if (!allowed_[value] || (value == 0 && rank != 0)) continue;
            if (value == 1 && !allowConsecutiveOnes_ && AfterOne(beat, juggler)) continue;
            const int receiver = form_.Receiver(juggler, rank);
            const size_t slot = Index(receiver * period_ + (beat + value) % period_);
            if (taken_[slot] != 0) continue;
            taken_[slot] = 1;
            codes_[static_cast<size_t>(pos)] = code;
            if (remaining == 0) {
                Complete();
            } else if (juggler < jugglers_ - 1 || form_.PrefixCanBeHighest(codes_, beat + 1)) {
                Place(pos + 1, sum + value);
            }
            taken_[slot] = 0;
            if (stopped_) return;
        }
    }

    // Whether the juggler's throw on the beat before (the pattern taken as
    // repeating) is a 1; on the last beat, also its throw on beat 0, which
    // follows.
    bool AfterOne(int beat, int juggler) const {
        if (period_ == 1) return true;
        const auto valueAt = [&](int b) { return codes_[Index(b * jugglers_ + juggler)] / jugglers_; };
        if (beat > 0 && valueAt(beat - 1) == 1) return true;
        return beat == period_ - 1 && valueAt(0) == 1;
    }

    void Complete() {
        if (!form_.IsHighestForm(codes_) || !form_.JoinsAll(codes_)) return;
        if (!allowNonPrimes_ && !form_.IsPrime(codes_)) return;
        ++progress_.FoundCount;
        if (wantsPatterns_) sink_.Found(form_.Text(codes_));
    }

    SearchProgress& progress_;
    SearchSink& sink_;
    SearchPacer pacer_;
    PassingForm form_;
    int jugglers_ = 0;
    int period_ = 0;
    int highest_ = 0;
    int target_ = 0;
    int lowest_ = 0;
    bool allowConsecutiveOnes_ = false;
    bool allowNonPrimes_ = false;
    bool wantsPatterns_ = true;
    bool stopped_ = false;
    bool allowed_[256];
    std::vector<int> codes_;      // per position, the throw's code (see PassingForm)
    std::vector<uint8_t> taken_;  // per (receiver, beat): a throw lands there
};

}  // namespace

int LongestPassingText(const GeneratorSettings& unit) {
    // `<`, and per juggler a separator and per beat a value, `/`, `p` and
    // the receiver's number, with a space between beats.
    return 1 + unit.Jugglers * (1 + unit.Period * 5);
}

uint64_t RunPassingSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink) {
    if (unit.Sync || unit.Multiplex > 1)
        throw Error("Passing patterns are listed without synchronous pairs or multiplexes");
    if (unit.GenMaxThrow > PassingHighestThrow)
        throw Error("The highest throw of a passing pattern is at most " + std::to_string(PassingHighestThrow) +
                    ", not " + std::to_string(unit.GenMaxThrow));
    if (unit.Period < 1) return 0;
    PassingSearch(unit, progress, sink).Run();
    return 0;
}

}  // namespace dcd::detail
