// Reading a passing text into per-juggler items, then laying them out as
// beats (Passing.h describes the text).
#include <algorithm>

#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/TextCursor.h"

namespace dcd {

namespace {

// A multiplex highest first, an uncrossed throw before a crossed one, a self
// throw before a pass (then by receiver): one order whatever was typed.
void SortThrows(std::vector<PassThrow>& throws) {
    std::stable_sort(throws.begin(), throws.end(), [](const PassThrow& a, const PassThrow& b) {
        if (a.Value != b.Value) return a.Value > b.Value;
        if (a.Crossing != b.Crossing) return !a.Crossing;
        return a.To < b.To;
    });
}

// One async throw or one synchronous pair as typed, before it has a beat. It holds token indices
// rather than throws, so that the layout can write the beats and hands back into the tokens.
struct Item {
    bool Pair = false;
    bool Bang = false;
    std::array<std::vector<size_t>, 2> Throws;  // token indices; async: Throws[1]
    // "(4,4)" spans 2 beats, the second of them empty, while "(4,4)!" and a single "3" span 1.
    int Beats() const { return Pair && !Bang ? 2 : 1; }
};

// Works in two passes: Read collects each juggler's items across all groups while checking the
// text, then LayOutItems turns them into beats, since the hand of an async throw depends on the
// items before it. The code after a Fail call relies on Fail not returning.
class PassingReader : TextCursor {
public:
    PassingReader(std::string_view text, std::vector<PassToken>& tokens) : TextCursor(text), tokens_(tokens) {}

    PassingPattern Read() {
        std::vector<std::vector<Item>> parts;
        std::vector<int> beats;
        bool starred = false;
        while (true) {
            SkipSpaces();
            if (AtEnd()) break;
            const char c = Peek();
            if (c == '*') {
                // Nothing may follow the star, not even a space.
                if (pos_ + 1 != text_.size()) Fail(pos_, "'*' may only end the pattern");
                starred = true;
                break;
            }
            if (c != '<') {
                if (c == '|' || c == '>') Fail(pos_, Quoted(pos_) + " without an opening '<'");
                Fail(pos_, "'<' expected to open a group, " + Found(pos_) +
                               " (throws outside '<...>' are not read in a passing pattern)");
            }
            ReadGroup(parts, beats);
        }
        // ReadGroup has held all jugglers to the same number of beats, so the first one's count
        // stands for the whole pattern. The limit is checked again here because a star doubles the
        // cycle after the groups were checked.
        const int period = beats.empty() ? 0 : beats[0] * (starred ? 2 : 1);
        if (period > MaxPassingPeriod)
            Fail(text_.size() - 1, "at most " + std::to_string(MaxPassingPeriod) + " beats a cycle, this one has " +
                                       std::to_string(period));
        // The product is taken in 64 bits so that it cannot overflow before it is compared.
        if (static_cast<int64_t>(period) * static_cast<int64_t>(parts.size()) > MaxPassingJugglerBeats)
            Fail(text_.size() - 1,
                 "at most " + std::to_string(MaxPassingJugglerBeats) + " beats of all jugglers together a cycle");
        return LayOutItems(parts, starred);
    }

private:
    void SkipSpaces() {
        while (!AtEnd() && text_[pos_] == ' ') ++pos_;
    }
    // The letters x and p are values too when they stand where a throw begins. Directly after a
    // throw they are read as its suffixes, so "3x" is one crossed throw and "3/x" is two throws.
    // '|' lies within the range but separates the jugglers.
    static bool IsValueChar(char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= '~' && u != '|');
    }

    // The jugglers of the group opening at `open`: its `|`s before the
    // closing `>` (or the end), plus one.
    int CountParts(size_t open) const {
        int count = 1;
        for (size_t i = open + 1; i < text_.size() && text_[i] != '>' && text_[i] != '<'; ++i)
            if (text_[i] == '|') ++count;
        return count;
    }

    // Reads one group from its '<' through its '>' and appends to the items gathered from earlier
    // groups. The first group fixes the number of jugglers, which each later one must match.
    void ReadGroup(std::vector<std::vector<Item>>& parts, std::vector<int>& beats) {
        const size_t open = pos_++;
        const bool first = parts.empty();
        if (first) {
            // Counted ahead of reading, because a pass in the first part already needs the number
            // of jugglers to find or check its receiver.
            jugglers_ = CountParts(open);
            if (jugglers_ > MaxPassingJugglers)
                Fail(open, "at most " + std::to_string(MaxPassingJugglers) + " jugglers, this group has " +
                               std::to_string(jugglers_));
            parts.resize(static_cast<size_t>(jugglers_));
            beats.assign(static_cast<size_t>(jugglers_), 0);
        }
        int part = 0;
        // -1 marks that no part has been read yet, so the first part has nothing to match.
        int groupBeats = -1;
        while (true) {
            const int spanned = ReadPart(part, parts[static_cast<size_t>(part)]);
            beats[static_cast<size_t>(part)] += spanned;
            // Beats are compared, not items: in "<3 3|(4,4)>" both parts span 2, though one has
            // two items and the other one. As every earlier part matched the first, the message
            // can quote juggler A's count.
            if (groupBeats >= 0 && spanned != groupBeats)
                Fail(pos_, "juggler " + JugglerName(part) + "'s part spans " + BeatsText(spanned) + ", juggler " +
                               JugglerName(0) + "'s " + BeatsText(groupBeats) +
                               ": the parts of a group span the same number of beats");
            groupBeats = spanned;
            if (beats[0] > MaxPassingPeriod)
                Fail(pos_, "at most " + std::to_string(MaxPassingPeriod) + " beats a cycle");
            const char c = Peek();
            if (c == '>') {
                if (part + 1 != jugglers_)
                    Fail(pos_, "'|' expected: every group has " + std::to_string(jugglers_) +
                                   " jugglers, as the first, and this one has " + std::to_string(part + 1) +
                                   ", '>' found");
                ++pos_;
                return;
            }
            if (c == '|') {
                if (part + 1 == jugglers_)
                    Fail(pos_, "'>' expected: every group has " + std::to_string(jugglers_) +
                                   " jugglers, as the first, '|' found");
                ++pos_;
                ++part;
                continue;
            }
            if (AtEnd())
                Fail(pos_, "'>' expected to close the group opened at position " + std::to_string(open + 1) + ", " +
                               Found(pos_));
            if (c == '<') Fail(pos_, "a group cannot hold another group ('<' inside '<')");
            // ReadPart stops only at the end, '|', '>' or '*', so a star is what is left here.
            Fail(pos_, "'*' may only end the pattern, after the last group");
        }
    }

    static std::string BeatsText(int n) { return std::to_string(n) + (n == 1 ? " beat" : " beats"); }

    // The items of one part, up to the `|` or `>` (or anything else that
    // cannot go on); returns the beats they span.
    int ReadPart(int juggler, std::vector<Item>& items) {
        int spanned = 0;
        bool any = false;
        // A slash must come after an item of the same part, so the permission does not carry over
        // from the part before.
        slashAllowed_ = false;
        while (true) {
            SkipSpaces();
            const char c = Peek();
            if (AtEnd() || c == '|' || c == '>' || c == '*') break;
            if (c == '<') Fail(pos_, "a group cannot hold another group ('<' inside '<')");
            if (c == '/') {
                if (!slashAllowed_) Fail(pos_, "'/' may only follow a throw");
                // Each slash uses up the permission, so "3//3" fails, while one slash before the
                // closing '|' or '>' is accepted.
                slashAllowed_ = false;
                ++pos_;
                continue;
            }
            Item item = ReadItem(juggler);
            spanned += item.Beats();
            // Checked after each item, so that an overlong part is refused before the rest of it
            // is read.
            if (spanned > MaxPassingPeriod)
                Fail(pos_ - 1, "at most " + std::to_string(MaxPassingPeriod) + " beats a cycle");
            items.push_back(std::move(item));
            any = true;
            // Set again here because reading a multiplex changes the same flag for its own
            // slashes.
            slashAllowed_ = true;
        }
        if (!any) Fail(pos_, "a throw, '(' or '[' expected, " + Found(pos_));
        return spanned;
    }

    // Reads a pair with its optional '!', or a single slot. A pair keeps the left hand's throws at
    // index 0 and the right hand's at 1; a single slot uses index 1 whichever hand will throw it,
    // as AppendItems decides that later.
    Item ReadItem(int juggler) {
        Item item;
        const char c = Peek();
        if (c == '(') {
            const size_t open = pos_++;
            item.Pair = true;
            SkipSpaces();
            if (Peek() == '(') Fail(pos_, "a synchronous pair cannot hold another pair");
            item.Throws[0] = ReadSlot(juggler, "the left hand's throw");
            SkipSpaces();
            if (Peek() != ',') Fail(pos_, "',' expected between the two hands' throws, " + Found(pos_));
            ++pos_;
            SkipSpaces();
            if (Peek() == '(') Fail(pos_, "a synchronous pair cannot hold another pair");
            item.Throws[1] = ReadSlot(juggler, "the right hand's throw");
            SkipSpaces();
            if (Peek() != ')')
                Fail(pos_, "')' expected to close the pair opened at position " + std::to_string(open + 1) + ", " +
                               Found(pos_));
            ++pos_;
            // Spaces may stand between the pair and its '!'. Without a '!' they are simply
            // skipped, as ReadPart would do.
            SkipSpaces();
            if (Peek() == '!') {
                item.Bang = true;
                ++pos_;
            }
            return item;
        }
        if (c == ')' || c == ']' || c == ',') Fail(pos_, Quoted(pos_).append(" without its opening bracket"));
        if (c == '!') Fail(pos_, "'!' may only follow a synchronous pair");
        item.Throws[1] = ReadSlot(juggler, "a throw, '(' or '['");
        SkipSpaces();
        if (Peek() == '!') Fail(pos_, "'!' may only follow a synchronous pair");
        return item;
    }

    // Reads what one hand throws at once, a single throw or a bracketed multiplex, and returns
    // token indices in typed order.
    std::vector<size_t> ReadSlot(int juggler, const char* expected) {
        std::vector<size_t> throws;
        if (Peek() != '[') {
            throws.push_back(ReadThrow(juggler, expected));
            return throws;
        }
        const size_t open = pos_++;
        int count = 0;
        slashAllowed_ = false;
        for (;;) {
            SkipSpaces();
            const char c = Peek();
            if (c == ']') break;
            if (c == '/' && slashAllowed_) {
                slashAllowed_ = false;
                ++pos_;
                continue;
            }
            if (c == '[') Fail(pos_, "a multiplex cannot hold another multiplex ('[' inside '[')");
            if (AtEnd() || c == '|' || c == '>')
                Fail(pos_, "']' expected to close the multiplex opened at position " + std::to_string(open + 1) + ", " +
                               Found(pos_));
            if (!IsValueChar(c)) Fail(pos_, "a throw value or ']' expected in the multiplex, " + Found(pos_));
            // Zeros count towards this limit and also keep a multiplex from being empty, although
            // ThrowsOf later drops them.
            if (++count > MaxMultiplexThrows)
                Fail(pos_, "a multiplex holds at most " + std::to_string(MaxMultiplexThrows) + " throws");
            throws.push_back(ReadThrow(juggler, "a throw value"));
            slashAllowed_ = true;
        }
        if (count == 0) Fail(open, "an empty multiplex '[]' holds no throw");
        ++pos_;
        return throws;
    }

    // value [x] [p[N]]; returns the token's index.
    size_t ReadThrow(int juggler, const char* expected) {
        // Reads one throw with its suffixes and stores it as a token. It returns an index rather
        // than a pointer, because the token list may move in memory as it grows.
        SkipSpaces();
        const char c = Peek();
        if (!IsValueChar(c)) Fail(pos_, std::string(expected) + " expected, " + Found(pos_));
        PassToken t;
        t.At = pos_;
        t.Juggler = juggler;
        t.What.Value = ThrowValue(static_cast<unsigned char>(c));
        t.What.To = juggler;
        ++pos_;
        // `end` moves only when a suffix is taken, so the token's length leaves out trailing
        // spaces but keeps inner ones: "4x p2" has length 5, and "4 " has length 1.
        size_t end = pos_;
        SkipSpaces();
        if (Peek() == 'x') {
            if (t.What.Value == 0) Fail(pos_, "a 0 is no throw and cannot cross ('0x')");
            t.What.Crossing = true;
            end = ++pos_;
            SkipSpaces();
        }
        if (Peek() == 'p') {
            if (t.What.Value == 0) Fail(pos_, "a 0 is no throw and cannot be passed ('0p')");
            if (jugglers_ == 1) Fail(pos_, "a pass in a one-juggler group: there is nobody to pass to");
            const size_t p = pos_++;
            // A bare 'p' goes to the next juggler and wraps around: of three jugglers, C (index 2)
            // passes to (2 + 1) % 3 = 0, which is A.
            t.What.To = (juggler + 1) % jugglers_;
            // The number must touch the 'p', and all digits that follow belong to it. "3p2" is a
            // pass to juggler 2, while "3p 2" is a pass followed by a throw of 2.
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
                int64_t n = 0;
                while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
                    // The cap keeps a long run of digits from overflowing; the error message
                    // quotes the digits from the text instead of n.
                    n = std::min<int64_t>(n * 10 + (Peek() - '0'), 1000000);
                    ++pos_;
                }
                if (n < 1 || n > jugglers_)
                    Fail(p + 1, "a juggler number from 1 to " + std::to_string(jugglers_) + " expected after 'p', " +
                                    std::string(text_.substr(p + 1, pos_ - p - 1)) + " found");
                t.What.To = static_cast<int>(n - 1);
            }
            end = pos_;
            SkipSpaces();
            // Also refused across spaces, so a throw of value x after a pass needs a slash before
            // it, as in "3p/x".
            if (Peek() == 'x') Fail(pos_, "'x' comes before 'p' ('4xp'), 'x' found after the pass");
        }
        t.Length = end - t.At;
        tokens_.push_back(t);
        return tokens_.size() - 1;
    }

    // Drops zeros, so a hand that throws nothing gets an empty list, and sorts the copies. The
    // tokens keep both the zeros and the typed order.
    std::vector<PassThrow> ThrowsOf(const std::vector<size_t>& indices) const {
        std::vector<PassThrow> throws;
        for (const size_t k : indices)
            if (tokens_[k].What.Value > 0) throws.push_back(tokens_[k].What);
        SortThrows(throws);
        return throws;
    }

    // Notes where each token ended up, zeros included. In a starred pattern a token gets two
    // places, one in each half of the cycle.
    void Place(const std::vector<size_t>& indices, int beat, Hand hand, bool async) {
        for (const size_t k : indices) {
            tokens_[k].Places.emplace_back(beat, hand);
            tokens_[k].Async = async;
        }
    }

    // One juggler's items as beats, appended; `mirror` swaps every hand.
    void AppendItems(const std::vector<Item>& items, bool mirror, std::vector<JugglerBeat>& beats, int& async) {
        int made = 0;
        for (const Item& item : items) {
            JugglerBeat beat;
            // Taken before the beat is appended. In the mirrored half `beats` already holds the
            // first half, so positions count on through the whole cycle.
            const int at = static_cast<int>(beats.size());
            if (item.Pair) {
                beat.Kind = BeatKind::Sync;
                // Mirroring exchanges the two lists here, while the Place calls below keep the
                // lists and exchange the hands. Both describe the same beat and must change
                // together.
                beat.Throws[0] = ThrowsOf(item.Throws[mirror ? 1 : 0]);
                beat.Throws[1] = ThrowsOf(item.Throws[mirror ? 0 : 1]);
                Place(item.Throws[0], at, mirror ? Hand::Right : Hand::Left, false);
                Place(item.Throws[1], at, mirror ? Hand::Left : Hand::Right, false);
                beats.push_back(std::move(beat));
                // The empty beat after the pair must really be stored, or this juggler's later
                // beats would no longer line up with the others'.
                if (!item.Bang) beats.push_back(JugglerBeat{});
                continue;
            }
            beat.Kind = BeatKind::Async;
            // Only async items alternate the hands; pairs do not count. "3 (4,4) 3" throws right
            // on beat 0, the pair on beat 1 with beat 2 empty, then left on beat 3. `made` starts
            // at 0 for each half, so the mirrored half begins with the left hand whatever the
            // number of throws before it.
            beat.AsyncHand = (made % 2 == 0) != mirror ? Hand::Right : Hand::Left;
            Place(item.Throws[1], at, beat.AsyncHand, true);
            beat.Throws[static_cast<size_t>(HandIndex(beat.AsyncHand))] = ThrowsOf(item.Throws[1]);
            beats.push_back(std::move(beat));
            ++made;
        }
        // Added up rather than assigned, so a starred pattern counts the async items of both
        // halves.
        async += made;
    }

    PassingPattern LayOutItems(const std::vector<std::vector<Item>>& parts, bool starred) {
        PassingPattern p;
        p.Starred = starred;
        p.Parts.resize(parts.size());
        p.AsyncThrows.assign(parts.size(), 0);
        for (size_t j = 0; j < parts.size(); ++j) {
            AppendItems(parts[j], false, p.Parts[j], p.AsyncThrows[j]);
            // The mirrored copy goes right after the first half in the same list, which makes the
            // cycle twice as long.
            if (starred) AppendItems(parts[j], true, p.Parts[j], p.AsyncThrows[j]);
        }
        return p;
    }

    // The caller's list. Items refer to it by index, so tokens may be appended during reading but
    // not removed or reordered before the layout is done.
    std::vector<PassToken>& tokens_;
    int jugglers_ = 0;
    // Shared by ReadPart and ReadSlot: true just after an item or a throw within a multiplex,
    // false at the start of either and after a slash.
    bool slashAllowed_ = false;
};

}  // namespace

// Looks at the first character alone, so a text with a leading space is not taken as a passing
// one.
bool IsPassingText(std::string_view text) { return !text.empty() && text[0] == '<'; }

std::string JugglerName(int juggler) {
    std::string name;
    // Counts in letters without a zero: 0 is A, 25 is Z, and 26 gives n = 27, which adds an 'A',
    // goes on with n = 1 and puts another 'A' in front, "AA".
    for (int n = juggler + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// Tokens come out in typed order, replacing whatever the list held. If reading fails, the list may
// hold the throws read up to that point.
PassingPattern ParsePassing(std::string_view text, std::vector<PassToken>& tokens) {
    tokens.clear();
    // Besides giving a clear message, this makes sure that the text is not empty, which Read needs
    // when it reports an error at the last character.
    if (!IsPassingText(text))
        throw PositionError(
            text, 0,
            "'<' expected to open a group, " +
                std::string(text.empty() ? "the end of the pattern" : "'" + Printable(text.substr(0, 1)) + "'") +
                " found");
    PassingReader reader(text, tokens);
    return reader.Read();
}

PassingPattern ParsePassing(std::string_view text) {
    std::vector<PassToken> tokens;
    return ParsePassing(text, tokens);
}

}  // namespace dcd
