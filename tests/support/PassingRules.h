// A small, separate model of the passing notation, written from the rules
// jugglers use and sharing no code with the program: it reads a passing
// text, lays it out per juggler and hand, and answers validity, balls (in
// all and per juggler), period, the state at beat 0, the places whose balls
// do not fit, and whether a lead-in leads from one pattern into another.
// The tests hold the program against it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace rules {

enum { L = 0, R = 1 };

struct Throw {
    int value = 0;
    bool cross = false;
    int to = 0;  // the receiving juggler, from 0
    // While reading: -1 no `p`, 0 a `p` to the next juggler, N a `pN`; and
    // where the `p` (or its number) stands.
    int pass = -1;
    size_t pAt = 0, passAt = 0;
};

// One beat of one juggler: which hands throw, and what.
struct Beat {
    std::array<bool, 2> throws{false, false};
    bool async = false;
    bool pair = false;
    bool bang = false;
    std::array<std::vector<Throw>, 2> out;
};

struct Read {
    bool ok = false;
    size_t errorAt = 0;  // 1-based, when not ok
    int jugglers = 0;
    bool star = false;
    std::vector<std::vector<Beat>> parts;  // per juggler, one written cycle, `*` not expanded
    std::vector<int> asyncCount;           // per juggler, in `parts`
};

inline int ValueOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    return -1;
}

// Reads `<...|...>...[*]`. Async hands are not set here (see LayOut).
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    Read Run() {
        Read r;
        if (!Text(r)) {
            r.ok = false;
            r.errorAt = fail_ + 1;
        }
        return r;
    }

private:
    std::string s_;
    size_t i_ = 0;
    size_t fail_ = 0;
    int jugglers_ = 0;
    int current_ = 0;  // the juggler whose part is being read

    bool Fail(size_t at) {
        fail_ = at;
        return false;
    }
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void Spaces() {
        while (Peek() == ' ') ++i_;
    }

    bool Text(Read& r) {
        if (Peek() != '<') return Fail(i_);
        while (Peek() == '<') {
            if (!Group(r)) return false;
            Spaces();
        }
        if (Peek() == '*') {
            r.star = true;
            ++i_;
        }
        if (i_ != s_.size()) return Fail(i_);
        r.ok = true;
        r.jugglers = jugglers_;
        r.asyncCount.assign(static_cast<size_t>(jugglers_), 0);
        for (int j = 0; j < jugglers_; ++j)
            for (const Beat& b : r.parts[static_cast<size_t>(j)]) r.asyncCount[static_cast<size_t>(j)] += b.async;
        return true;
    }

    bool Group(Read& r) {
        ++i_;
        std::vector<std::vector<Beat>> parts;
        for (;;) {
            current_ = static_cast<int>(parts.size());
            parts.emplace_back();
            if (!Part(parts.back())) return false;
            if (Peek() == '|') {
                if (jugglers_ > 0 && static_cast<int>(parts.size()) == jugglers_) return Fail(i_);
                ++i_;
                continue;
            }
            if (Peek() == '>') break;
            return Fail(i_);
        }
        const size_t close = i_++;
        const int n = static_cast<int>(parts.size());
        if (jugglers_ == 0) jugglers_ = n;
        if (n != jugglers_) return Fail(close);
        for (const auto& p : parts)
            if (p.size() != parts[0].size()) return Fail(close);
        for (size_t j = 0; j < parts.size(); ++j)
            for (Beat& b : parts[j])
                for (auto& list : b.out)
                    for (Throw& t : list) {
                        if (t.pass >= 0 && n == 1) return Fail(t.pAt);
                        if (t.pass > n) return Fail(t.passAt);
                        t.to = t.pass == 0 ? static_cast<int>((j + 1) % parts.size())
                                           : (t.pass > 0 ? t.pass - 1 : static_cast<int>(j));
                    }
        if (r.parts.empty()) r.parts.resize(static_cast<size_t>(n));
        for (size_t j = 0; j < parts.size(); ++j) r.parts[j].insert(r.parts[j].end(), parts[j].begin(), parts[j].end());
        return true;
    }

    bool Part(std::vector<Beat>& part) {
        Spaces();
        if (Peek() == '|' || Peek() == '>') return Fail(i_);
        while (Peek() != '|' && Peek() != '>') {
            if (!Item(part)) return false;
            Spaces();
            if (Peek() == '/') {
                ++i_;
                Spaces();
                if (Peek() == '|' || Peek() == '>' || Peek() == '/') return Fail(i_);
            }
        }
        return true;
    }

    bool Item(std::vector<Beat>& part) {
        Beat b;
        if (Peek() == '(') {
            ++i_;
            Spaces();
            if (!Slot(b.out[L])) return false;
            Spaces();
            if (Peek() != ',') return Fail(i_);
            ++i_;
            Spaces();
            if (!Slot(b.out[R])) return false;
            Spaces();
            if (Peek() != ')') return Fail(i_);
            ++i_;
            b.pair = true;
            b.throws[L] = b.throws[R] = true;
            if (Peek() == '!') {
                ++i_;
                b.bang = true;
            }
            part.push_back(b);
            if (!b.bang) part.push_back(Beat{});
            return true;
        }
        b.async = true;
        if (!Slot(b.out[R])) return false;
        part.push_back(b);
        return true;
    }

    bool Slot(std::vector<Throw>& out) {
        if (Peek() != '[') {
            Throw t;
            if (!One(t)) return false;
            if (t.value != 0) out.push_back(t);
            return true;
        }
        ++i_;
        Spaces();
        if (Peek() == ']') return Fail(i_);
        while (Peek() != ']') {
            Throw t;
            if (!One(t)) return false;
            if (t.value != 0) out.push_back(t);
            Spaces();
            if (Peek() == '/') {
                ++i_;
                Spaces();
                if (Peek() == ']' || Peek() == '/') return Fail(i_);
            }
        }
        ++i_;
        return true;
    }

    // value [x] [p[N]]; spaces between are passed over, and end N.
    bool One(Throw& t) {
        const int v = ValueOf(Peek());
        if (v < 0) return Fail(i_);
        ++i_;
        t.value = v;
        t.to = current_;
        Spaces();
        if (Peek() == 'x') {
            if (v == 0) return Fail(i_);
            t.cross = true;
            ++i_;
            Spaces();
        }
        if (Peek() != 'p') return true;
        if (v == 0) return Fail(i_);
        t.pAt = t.passAt = i_++;
        t.pass = 0;
        if (Peek() >= '0' && Peek() <= '9') {
            t.passAt = i_;
            int n = 0;
            while (Peek() >= '0' && Peek() <= '9') n = std::min(n * 10 + (s_[i_++] - '0'), 100000);
            if (n == 0) return Fail(t.passAt);
            t.pass = n;
        }
        Spaces();
        if (Peek() == 'x') return Fail(i_);
        return true;
    }
};

inline Read ReadText(const std::string& text) {
    Reader reader(text);
    return reader.Run();
}

// One throw laid out over the hand cycle.
struct Laid {
    int beat, juggler, hand;
    Throw what;
    bool pair;
    int landBeat, landJuggler, landHand;
};

struct Layout {
    int jugglers = 0;
    int period = 0;                        // `*` expanded
    int handCycle = 0;                     // beats
    std::vector<std::vector<Beat>> beats;  // per juggler, the hand cycle, async hands set
    std::vector<Laid> thrown;
    std::vector<int> nextTurn;  // per juggler after the hand cycle: L, R or -1 for none
};

inline int Lands(int from, const Throw& t) { return ((t.value % 2 == 1) != t.cross) ? 1 - from : from; }

// Lays the pattern out; `leftFirst` starts every juggler's async throws with
// the left hand (a pattern without pairs played the other way round).
inline Layout LayOut(const Read& r, bool leftFirst = false) {
    Layout out;
    out.jugglers = r.jugglers;
    std::vector<std::vector<Beat>> cycle = r.parts;
    if (r.star)
        for (auto& part : cycle) {
            const size_t n = part.size();
            for (size_t k = 0; k < n; ++k) {
                Beat m = part[k];
                std::swap(m.out[L], m.out[R]);
                part.push_back(m);
            }
        }
    out.period = cycle.empty() ? 0 : static_cast<int>(cycle[0].size());
    bool twice = false;
    if (!r.star)
        for (int n : r.asyncCount) twice = twice || n % 2 == 1;
    const int copies = twice ? 2 : 1;
    out.handCycle = out.period * copies;
    out.beats.resize(static_cast<size_t>(r.jugglers));
    out.nextTurn.assign(static_cast<size_t>(r.jugglers), -1);
    for (int j = 0; j < r.jugglers; ++j) {
        auto& line = out.beats[static_cast<size_t>(j)];
        const std::vector<Beat>& written = cycle[static_cast<size_t>(j)];
        int turn = leftFirst ? L : R;
        for (int c = 0; c < copies; ++c)
            for (size_t k = 0; k < written.size(); ++k) {
                Beat b = written[k];
                if (r.star && k == written.size() / 2) {
                    // The mirrored half: what the right hand did, the left does.
                    turn = leftFirst ? R : L;
                }
                if (b.async) {
                    const bool mirrored = r.star && k >= written.size() / 2;
                    // The half read from the text kept its throws in out[R]; the
                    // mirror swapped them into out[L].
                    const int from = mirrored ? L : R;
                    std::vector<Throw> list = b.out[from];
                    b.out[L].clear();
                    b.out[R].clear();
                    b.out[turn] = list;
                    b.throws[turn] = true;
                    b.throws[1 - turn] = false;
                    turn = 1 - turn;
                }
                line.push_back(b);
            }
        bool any = false;
        for (const Beat& b : written) any = any || b.async;
        if (any) out.nextTurn[static_cast<size_t>(j)] = r.star ? (leftFirst ? L : R) : turn;
    }
    for (int b = 0; b < out.handCycle; ++b)
        for (int j = 0; j < r.jugglers; ++j)
            for (int h = 0; h < 2; ++h)
                for (const Throw& t : out.beats[static_cast<size_t>(j)][static_cast<size_t>(b)].out[h])
                    out.thrown.push_back({b, j, h, t, out.beats[static_cast<size_t>(j)][static_cast<size_t>(b)].pair,
                                          b + t.value, t.to, Lands(h, t)});
    return out;
}

// Balls landing at, and thrown from, every (beat, juggler, hand) of the hand
// cycle.
struct Sites {
    std::map<std::tuple<int, int, int>, int> in, out;
};

inline Sites Count(const Layout& lay) {
    Sites s;
    for (const Laid& t : lay.thrown) {
        ++s.out[{t.beat, t.juggler, t.hand}];
        ++s.in[{t.landBeat % lay.handCycle, t.landJuggler, t.landHand}];
    }
    return s;
}

inline bool Valid(const Layout& lay) {
    const Sites s = Count(lay);
    auto get = [](const std::map<std::tuple<int, int, int>, int>& m, const std::tuple<int, int, int>& k) {
        auto f = m.find(k);
        return f == m.end() ? 0 : f->second;
    };
    for (const auto& [k, n] : s.in)
        if (get(s.out, k) != n) return false;
    for (const auto& [k, n] : s.out)
        if (get(s.in, k) != n) return false;
    return true;
}

struct Facts {
    int64_t sum = 0;  // over one period
    int period = 0;
    std::vector<std::pair<int64_t, int64_t>> perJuggler;  // lowest terms
};

inline Facts FactsOf(const Layout& lay) {
    Facts f;
    f.period = lay.period;
    std::vector<int64_t> own(static_cast<size_t>(lay.jugglers), 0);
    for (const Laid& t : lay.thrown)
        if (t.beat < lay.period) {
            f.sum += t.what.value;
            own[static_cast<size_t>(t.juggler)] += t.what.value;
        }
    for (int64_t n : own) {
        const int64_t g = std::gcd(n, static_cast<int64_t>(lay.period));
        f.perJuggler.emplace_back(n / (g ? g : 1), lay.period / (g ? g : 1));
    }
    return f;
}

// A state: per juggler and hand, the balls landing 0, 1, 2, ... beats on.
using State = std::vector<std::array<std::vector<int>, 2>>;

inline void Trim(State& s) {
    for (auto& j : s)
        for (auto& row : j)
            while (!row.empty() && row.back() == 0) row.pop_back();
}

// Before beat `at` (0 <= at < hand cycle), the pattern played forever.
inline State StateAt(const Layout& lay, int at) {
    State s(static_cast<size_t>(lay.jugglers));
    int highest = 0;
    for (const Laid& t : lay.thrown) highest = std::max(highest, t.what.value);
    const int back = highest / std::max(lay.handCycle, 1) + 2;
    // Every throw made before `at`, in this cycle or the ones before, that
    // lands on it or later.
    for (int k = 0; k <= back; ++k)
        for (const Laid& t : lay.thrown) {
            const int b = t.beat - k * lay.handCycle;
            const int land = b + t.what.value;
            if (b >= at || land < at) continue;
            auto& row = s[static_cast<size_t>(t.landJuggler)][static_cast<size_t>(t.landHand)];
            const size_t i = static_cast<size_t>(land - at);
            if (row.size() <= i) row.resize(i + 1, 0);
            ++row[i];
        }
    Trim(s);
    return s;
}

inline bool HasPairs(const Read& r) {
    for (const auto& p : r.parts)
        for (const Beat& b : p)
            if (b.pair) return true;
    return false;
}

// Where the lead-in starts or ends: the state, and each juggler's async
// turn (L, R, or -1 when it has made no async throw).
struct Place {
    State state;
    std::vector<int> turn;
    bool turnMatters = false;  // entering a pattern without pairs
};

inline int FirstAsyncHand(const Layout& lay, int j, int from) {
    const auto& line = lay.beats[static_cast<size_t>(j)];
    for (int k = 0; k < lay.handCycle; ++k) {
        const Beat& b = line[static_cast<size_t>((from + k) % lay.handCycle)];
        if (b.async) return b.throws[L] ? L : R;
    }
    return -1;
}

// Every end of FROM a lead-in may start from: after an even or (when the
// hands repeat every two cycles) odd number of cycles, and for a pattern
// without pairs also started by every juggler's left hand.
inline std::vector<Place> Exits(const Read& from) {
    std::vector<Place> out;
    for (int mirrored = 0; mirrored < (HasPairs(from) ? 1 : 2); ++mirrored) {
        const Layout lay = LayOut(from, mirrored == 1);
        for (int at = 0; at < lay.handCycle; at += lay.period) {
            Place p{StateAt(lay, at), {}, false};
            for (int j = 0; j < lay.jugglers; ++j) p.turn.push_back(FirstAsyncHand(lay, j, at));
            out.push_back(p);
        }
    }
    return out;
}

// TO's first beat as written, and mirrored when it has no pairs.
inline std::vector<Place> Entries(const Read& to) {
    std::vector<Place> out;
    for (int mirrored = 0; mirrored < (HasPairs(to) ? 1 : 2); ++mirrored) {
        const Layout lay = LayOut(to, mirrored == 1);
        Place p{StateAt(lay, 0), {}, !HasPairs(to)};
        for (int j = 0; j < lay.jugglers; ++j) p.turn.push_back(FirstAsyncHand(lay, j, 0));
        out.push_back(p);
    }
    return out;
}

inline int At(const State& s, int j, int h, int k) {
    const auto& row = s[static_cast<size_t>(j)][static_cast<size_t>(h)];
    return k < static_cast<int>(row.size()) ? row[static_cast<size_t>(k)] : 0;
}
inline void Add(State& s, int j, int h, int k, int n) {
    auto& row = s[static_cast<size_t>(j)][static_cast<size_t>(h)];
    if (static_cast<int>(row.size()) <= k) row.resize(static_cast<size_t>(k) + 1, 0);
    row[static_cast<size_t>(k)] += n;
}
inline State Shift(State s) {
    for (auto& j : s)
        for (auto& row : j)
            if (!row.empty()) row.erase(row.begin());
    Trim(s);
    return s;
}

inline bool TurnsFit(const std::vector<int>& turn, const Place& to) {
    if (!to.turnMatters) return true;
    for (size_t j = 0; j < turn.size(); ++j)
        if (turn[j] >= 0 && to.turn[j] >= 0 && turn[j] != to.turn[j]) return false;
    return true;
}

// Plays a lead-in (its async throws by `turn`, -1 resolved by `either`'s
// bits) from `from`; true when every hand throws exactly the balls landing
// there and it ends in `to`.
inline bool Plays(const Read& lead, const Place& from, const Place& to, unsigned either) {
    State s = from.state;
    std::vector<int> turn = from.turn;
    for (size_t j = 0; j < turn.size(); ++j)
        if (turn[j] < 0) turn[j] = (either >> j) & 1U ? L : R;
    const int beats = lead.parts.empty() ? 0 : static_cast<int>(lead.parts[0].size());
    for (int t = 0; t < beats; ++t) {
        State next = s;
        for (int j = 0; j < lead.jugglers; ++j) {
            const Beat& b = lead.parts[static_cast<size_t>(j)][static_cast<size_t>(t)];
            std::array<std::vector<Throw>, 2> out = b.out;
            std::array<bool, 2> throws{b.pair, b.pair};
            if (b.async) {
                const int h = turn[static_cast<size_t>(j)];
                out[1 - h].clear();
                out[h] = b.out[R];
                throws[h] = true;
                turn[static_cast<size_t>(j)] = 1 - h;
            }
            for (int h = 0; h < 2; ++h) {
                const int landing = At(s, j, h, 0);
                if (!throws[h] && landing != 0) return false;
                if (throws[h] && static_cast<int>(out[h].size()) != landing) return false;
                for (const Throw& x : out[h]) Add(next, x.to, Lands(h, x), x.value, 1);
            }
        }
        s = Shift(next);
    }
    Trim(s);
    State want = to.state;
    Trim(want);
    // A juggler who has made no async throw at all has no turn.
    std::vector<int> ends = turn;
    for (size_t j = 0; j < ends.size(); ++j) {
        bool any = false;
        for (const Beat& b : lead.parts.empty() ? std::vector<Beat>{} : lead.parts[j]) any = any || b.async;
        if (!any && from.turn[j] < 0) ends[j] = -1;
    }
    return s == want && TurnsFit(ends, to);
}

// Whether the lead-in leads from some end of FROM into TO.
inline bool LeadsInto(const Read& from, const Read& lead, const Read& to) {
    for (const Place& a : Exits(from))
        for (const Place& b : Entries(to))
            for (unsigned e = 0; e < (1U << from.jugglers); ++e)
                if (Plays(lead, a, b, e)) return true;
    return false;
}

// Unusual throws (`x` on an async throw, odd values in pairs, `!`) and items.
inline std::pair<int, int> Plainness(const Read& lead) {
    int unusual = 0, items = 0;
    for (const auto& p : lead.parts)
        for (const Beat& b : p) {
            if (!b.async && !b.pair) continue;
            ++items;
            unusual += b.bang;
            for (const auto& list : b.out)
                for (const Throw& t : list) unusual += b.async ? t.cross : (b.pair && t.value % 2 == 1);
        }
    return {unusual, items};
}

// The fewest beats, then unusual throws, then items of any lead-in from an
// end of FROM into TO, by trying every throw; nullopt past `maxBeats` or
// when the search runs past its budget (`exhausted` set).
class Shortest {
public:
    Shortest(const Read& from, const Read& to, int maxBeats) : from_(from), to_(to), maxBeats_(maxBeats) {}

    std::optional<std::tuple<int, int, int>> Run() {
        for (int beats = 0; beats <= maxBeats_; ++beats) {
            beats_ = beats;
            best_.reset();
            for (const Place& a : Exits(from_))
                for (const Place& b : Entries(to_)) {
                    target_ = b;
                    std::vector<int> rest(a.turn.size(), 0);
                    time_ = 0;
                    if (Fits(a.state, 0)) Step(a.state, a.turn, rest, 0, 0);
                }
            if (best_) return std::tuple<int, int, int>{beats, best_->first, best_->second};
            if (exhausted) return std::nullopt;
        }
        return std::nullopt;
    }
    bool exhausted = false;
    std::string found;  // the best lead-in, step by step

private:
    std::vector<std::string> trail_;
    const Read& from_;
    const Read& to_;
    int maxBeats_;
    int beats_ = 0;
    Place target_;
    std::optional<std::pair<int, int>> best_;
    long budget_ = 500000;

    // Balls landing from the end of the lead-in on fit within TO's state.
    bool Fits(const State& s, int t) const {
        const int skip = beats_ - t;
        for (size_t j = 0; j < s.size(); ++j)
            for (int h = 0; h < 2; ++h) {
                const auto& row = s[j][static_cast<size_t>(h)];
                for (int k = skip; k < static_cast<int>(row.size()); ++k)
                    if (row[static_cast<size_t>(k)] > At(target_.state, static_cast<int>(j), h, k - skip)) return false;
            }
        return true;
    }

    struct Hand {
        int juggler, hand, balls;
        bool pair;
    };

    int time_ = 0;  // the beat of the lead-in being played

    void Step(const State& s, const std::vector<int>& turn, const std::vector<int>& rest, int unusual, int items) {
        if (best_ && std::pair<int, int>{unusual, items} >= *best_) return;
        if (time_ == beats_) {
            State a = s;
            Trim(a);
            State want = target_.state;
            Trim(want);
            if (a == want && TurnsFit(turn, target_)) {
                best_ = std::pair<int, int>{unusual, items};
                found.clear();
                for (const std::string& step : trail_) found += step + "\n";
            }
            return;
        }
        Choose(s, turn, rest, 0, {}, unusual, items);
    }

    // Chooses juggler j's item at this beat, then the throws of all.
    void Choose(const State& s, std::vector<int> turn, std::vector<int> rest, int j, const std::vector<Hand>& hands,
                int unusual, int items) {
        const int jugglers = static_cast<int>(turn.size());
        if (j == jugglers) {
            State next = s;
            for (auto& row : next)
                for (auto& r : row)
                    if (!r.empty()) r[0] = 0;
            Throws(next, turn, rest, hands, 0, 0, unusual, items);
            return;
        }
        const int left = At(s, j, L, 0), right = At(s, j, R, 0);
        if (rest[static_cast<size_t>(j)]) {
            if (left || right) return;
            rest[static_cast<size_t>(j)] = 0;
            Choose(s, turn, rest, j + 1, hands, unusual, items);
            return;
        }
        // Async, by the hand whose turn it is (either when none yet).
        for (int h = 0; h < 2; ++h) {
            const int tj = turn[static_cast<size_t>(j)];
            if (tj >= 0 && tj != h) continue;
            if (At(s, j, 1 - h, 0)) continue;
            auto t2 = turn;
            t2[static_cast<size_t>(j)] = 1 - h;
            auto h2 = hands;
            h2.push_back({j, h, At(s, j, h, 0), false});
            trail_.push_back("beat " + std::to_string(time_) + " juggler " + std::to_string(j) + " async " + "LR"[h]);
            Choose(s, t2, rest, j + 1, h2, unusual, items + 1);
            trail_.pop_back();
        }
        // A pair with `!`, and one followed by its empty beat.
        for (int bang = 0; bang < 2; ++bang) {
            if (!bang && time_ + 1 >= beats_) continue;
            auto r2 = rest;
            r2[static_cast<size_t>(j)] = bang ? 0 : 1;
            auto h2 = hands;
            h2.push_back({j, L, left, true});
            h2.push_back({j, R, right, true});
            trail_.push_back("beat " + std::to_string(time_) + " juggler " + std::to_string(j) +
                             (bang ? " pair!" : " pair"));
            Choose(s, turn, r2, j + 1, h2, unusual + bang, items + 1);
            trail_.pop_back();
        }
    }

    // Sends the balls of hands[i] (from its `from`-th destination on).
    void Throws(State& next, const std::vector<int>& turn, const std::vector<int>& rest, const std::vector<Hand>& hands,
                size_t i, int done, int unusual, int items) {
        if (--budget_ < 0) {
            exhausted = true;
            return;
        }
        if (best_ && std::pair<int, int>{unusual, items} >= *best_) return;
        if (i == hands.size()) {
            State shifted = Shift(next);
            ++time_;
            if (Fits(shifted, time_)) Step(shifted, turn, rest, unusual, items);
            --time_;
            return;
        }
        const Hand& hd = hands[i];
        if (done == hd.balls) {
            Throws(next, turn, rest, hands, i + 1, 0, unusual, items);
            return;
        }
        const int jugglers = static_cast<int>(turn.size());
        const int reach = beats_ - time_ + Longest();
        for (int v = 1; v <= reach; ++v)
            for (int to = 0; to < jugglers; ++to)
                for (int h = 0; h < 2; ++h) {
                    // One order of a hand's balls: destinations never decrease.
                    const int code = (v * jugglers + to) * 2 + h;
                    if (done > 0 && code < last_[i]) continue;
                    const bool cross = ((v % 2 == 1) != (h != hd.hand));
                    const int odd = hd.pair ? (v % 2 == 1) : cross;
                    if (time_ + v >= beats_ && At(next, to, h, v) + 1 > At(target_.state, to, h, time_ + v - beats_))
                        continue;
                    Add(next, to, h, v, 1);
                    const int keep = last_[i];
                    last_[i] = code;
                    trail_.push_back("  " + std::to_string(hd.juggler) + "LR"[hd.hand] + " " + std::to_string(v) +
                                     (cross ? "x" : "") + " to " + std::to_string(to) + "LR"[h]);
                    Throws(next, turn, rest, hands, i, done + 1, unusual + odd, items);
                    trail_.pop_back();
                    last_[i] = keep;
                    Add(next, to, h, v, -1);
                }
    }

    int Longest() const {
        int n = 0;
        for (const auto& j : target_.state)
            for (const auto& row : j) n = std::max(n, static_cast<int>(row.size()));
        return n;
    }
    std::array<int, 64> last_{};
};

}  // namespace rules
