// A passing text -> the model, its facts, reason and offers, and the
// transition into itself. Oracle: the reader either reads or throws Error
// (nothing else); what it reads is written back into a text that reads as
// the same pattern; a pattern is valid exactly when it gets no reason; a
// valid pattern's state at beat 0 holds its balls, and it changes into
// itself without a lead-in; every offer reads as a valid pattern with as many
// throws.
//
// Input: the text (up to 200 bytes; longer inputs are cut).
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PassingTransition.h"

using namespace dcd;

namespace {

int BallsIn(const PassingState& s) {
    int n = 0;
    for (const JugglingState& j : s)
        for (const auto& lands : j.Lands)
            for (const int c : lands) n += c;
    return n;
}

bool Writable(const PassingPattern& p) {
    for (const auto& part : p.Parts)
        for (const JugglerBeat& b : part)
            for (const auto& list : b.Throws)
                for (const PassThrow& t : list)
                    if (t.Value > 39 || t.Value == 37) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Bytes(data, std::min<size_t>(size, 200)));
    std::vector<PassToken> tokens;
    PassingPattern p;
    try {
        p = ParsePassing(text, tokens);
    } catch (const Error&) {
        return 0;
    }
    const std::string shown = Printable(text);
    fuzz::Check(p.Period() > 0 && p.Jugglers() > 0, shown + ": read as an empty pattern");
    // A starred pattern's mirror is already in its parts, so only one
    // without a star is written back.
    if (!p.Starred && Writable(p)) {
        const std::string written = WritePassing(p.Parts);
        PassingPattern again;
        try {
            again = ParsePassing(written);
        } catch (const Error& e) {
            fuzz::Broken(shown + ": written as " + Printable(written) + ", which does not read: " + e.what());
        }
        fuzz::Check(again == p, shown + ": written as " + Printable(written) + ", which reads otherwise");
    }
    const PassingFacts facts = Facts(p);
    const std::string reason = WhyPassingNotValid(p);
    fuzz::Check(facts.Valid == reason.empty(), shown + ": validity and reason disagree: " + reason);
    if (facts.Valid) {
        fuzz::Check(BallsIn(PassingStateAt(p, 0)) == facts.Balls, shown + ": the state does not hold the balls");
        if (p.Period() <= 24 && facts.Highest <= 12) {
            const PassingTransition t = FindPassingTransition(p, p);
            fuzz::Check(t.Beats == 0 && t.Text.empty(), shown + ": a lead-in into itself: " + t.Text);
        }
        return 0;
    }
    if (tokens.size() > 12) return 0;
    for (const RepairOffer& o : PassingRepairOffers(text)) {
        std::vector<PassToken> read;
        PassingPattern q;
        try {
            q = ParsePassing(o.Pattern, read);
        } catch (const Error& e) {
            fuzz::Broken(shown + ": the offer " + Printable(o.Pattern) + " does not read: " + e.what());
        }
        fuzz::Check(Facts(q).Valid && read.size() == tokens.size(),
                    shown + ": the offer " + Printable(o.Pattern) + " is not a valid pattern of the same shape");
    }
    return 0;
}
