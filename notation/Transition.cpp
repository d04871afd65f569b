// The transition throws: the walk that leads from one pattern, repeated, into
// another, repeated, so that no two balls ever land on the same beat.
#include "notation/Transition.h"

#include <algorithm>
#include <vector>

#include "notation/Notation.h"

namespace dcd {

namespace {

// One flag per beat, 1-based: a ball is already known to land there. Beats
// past the end of the table are free; marking one grows the table.
class SlotTable {
public:
    explicit SlotTable(size_t size) : taken_(size + 1, 0) {}
    bool Taken(size_t beat) const { return beat < taken_.size() && taken_[beat] != 0; }
    void Mark(size_t beat) {
        if (beat >= taken_.size()) taken_.resize(std::max(beat + 1, taken_.size() * 2), 0);
        taken_[beat] = 1;
    }

private:
    std::vector<unsigned char> taken_;
};

// Whether `B`, repeated, can follow `played` (the old pattern's repetitions)
// directly: on every beat of B's first repetitions, and past the last beat a
// throw of `played` reaches, a ball lands exactly when B throws.
bool FollowsDirectly(std::string_view played, std::string_view B, size_t balls) {
    const size_t head = played.size();
    const size_t b = B.size();
    const size_t beats = b * (balls + 1) + head;
    std::vector<unsigned char> lands(head + beats + b * balls + 64, 0);
    for (size_t i = 0; i < head; ++i) {
        const int v = ThrowValue(static_cast<unsigned char>(played[i]));
        if (v > 0) ++lands[i + static_cast<size_t>(v)];
    }
    for (size_t j = 0; j < beats; ++j) {
        const int v = ThrowValue(static_cast<unsigned char>(B[j % b]));
        const size_t beat = head + j;
        if (lands[beat] != (v > 0 ? 1 : 0)) return false;
        if (v > 0) ++lands[beat + static_cast<size_t>(v)];
    }
    return true;
}

// B's throw from beat l would land on the taken beat t: the nearest free beat
// below t (above l), or failing that the nearest one above it.
size_t FreeBeatNear(const SlotTable& S, size_t l, size_t t) {
    for (size_t d = t - 1; d > l; --d)
        if (!S.Taken(d)) return d;
    size_t e = t + 1;
    while (S.Taken(e)) ++e;
    return e;
}

// The lead-in from the walk's throws R, whose first `head` throws are the old
// pattern's: what was appended after them, less the new pattern's own n
// repetitions at its end.
std::string LeadInOf(const std::string& R, size_t head, std::string_view B, size_t n) {
    const size_t tailLength = B.size() * n;
    const size_t appended = R.size() - head;
    if (appended >= tailLength) return R.substr(head, appended - tailLength);

    // Fewer throws than those n repetitions were appended: the walk ended on
    // a tail that reaches back into the old pattern. The appended throws are
    // then the new pattern's last few throws and whole repetitions of it;
    // with the old pattern before them they play without collision, and the
    // few lead in. The new pattern may instead follow the old one directly
    // when, played right after it, every beat on which a ball lands throws
    // and no other beat does: from 531 into 441 it may, from 3302 into 3023
    // it may not (a ball lands on the 0 and none on the 2 after it).
    return FollowsDirectly(R.substr(0, head), B, n) ? std::string() : R.substr(head, appended % B.size());
}

}  // namespace

std::string Transition(std::string_view A, std::string_view B, int balls) {
    const size_t n = balls > 0 ? static_cast<size_t>(balls) : 0;
    const size_t a = A.size();
    const size_t b = B.size();
    // Without balls nothing ever lands, and there is nothing to lead into.
    if (n == 0 || a == 0 || b == 0) return {};

    SlotTable S(std::max(a, b) * 50 + 300);

    // The old pattern, laid down n + 1 times, with its landings marked.
    std::string R;
    R.reserve(a * (n + 1) + b * (n + 2) + 64);
    for (size_t j = 0; j <= n; ++j) {
        R.append(A);
        for (size_t i = 1; i <= a; ++i)
            S.Mark(j * a + i + static_cast<size_t>(ThrowValue(static_cast<unsigned char>(A[i - 1]))));
    }

    // The end test asks whether R ends with B repeated n times. That holds
    // exactly when R has at least b * n throws, its last b throws are B, and
    // every one of its last b * n - b throws equals the throw b beats before
    // it. `periodic` counts the trailing throws of R that equal the throw b
    // beats earlier, so the test costs O(1) until it is nearly met.
    const size_t tailLength = b * n;
    size_t periodic = 0;
    for (size_t i = b; i < R.size(); ++i) periodic = (R[i] == R[i - b]) ? periodic + 1 : 0;
    const auto append = [&](char c) {
        R.push_back(c);
        const size_t i = R.size() - 1;
        periodic = (i >= b && R[i] == R[i - b]) ? periodic + 1 : 0;
    };
    const auto endsWithNewPattern = [&] {
        if (R.size() < tailLength || periodic < tailLength - b) return false;
        return std::string_view(R).substr(R.size() - b) == B;
    };

    size_t l = a * (n + 1) + 1;
    size_t k = 1;
    for (;;) {
        if (!S.Taken(l)) {
            // No ball lands on this beat.
            append('0');
            S.Mark(l);
        } else {
            if (endsWithNewPattern()) break;
            const size_t t = l + static_cast<size_t>(ThrowValue(static_cast<unsigned char>(B[k - 1])));
            if (!S.Taken(t)) {
                append(B[k - 1]);
                S.Mark(t);
            } else {
                const size_t e = FreeBeatNear(S, l, t);
                append(ThrowChar(static_cast<int>(e - l))[0]);
                S.Mark(e);
            }
        }
        ++l;
        if (++k > b) k = 1;
    }

    return LeadInOf(R, a * (n + 1), B, n);
}

}  // namespace dcd
