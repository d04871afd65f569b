/*
 * Reduces the frames of an animation to one shared palette and turns them into byte indices into
 * it. The calls go in stages: Count gathers colour frequencies from the frames, Choose has
 * libimagequant make the palette from them and drops the counts, and Map then converts frames one
 * after another. Map remembers the last frame and its indices, and Nearest caches its answers, so
 * unchanged pixels and repeated colours cost little.
 */
#include "animator/core/AnimationPalette.h"

#include <libimagequant.h>

#include <limits>
#include <memory>

#include "notation/Notation.h"

namespace dcd {

namespace {

// These deleters let unique_ptr own the library's C objects, so the exceptions thrown in Choose
// leak none of them.
struct AttrFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct HistogramFree {
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
struct ResultFree {
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Colours are 0xRRGGBB: 0xFFD68C gives 255, 214 and 140.
int Red(uint32_t c) { return (c >> 16) & 0xFF; }
int Green(uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }

}  // namespace

void AnimationPalette::Count(const Bitmap& frame) {
    const size_t n = static_cast<size_t>(frame.Width()) * frame.Height();
    const uint32_t* p = frame.Data();
    // Runs of one colour are counted at once: the stage is mostly bands.
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && p[j] == p[i]) ++j;
        // The top byte is masked off, so pixels that differ only there count as one colour, even
        // though they end a run.
        counts_[p[i] & 0xFFFFFF] += static_cast<uint32_t>(j - i);
        i = j;
    }
}

void AnimationPalette::Choose() {
    std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
    if (!attr) throw Error("Cannot choose the colours: out of memory");
    // With at most 255 colours the indices end at 254, so 255 is never given to a pixel.
    liq_set_max_colors(attr.get(), 255);
    liq_set_speed(attr.get(), 4);
    std::unique_ptr<liq_histogram, HistogramFree> histogram(liq_histogram_create(attr.get()));
    std::vector<liq_histogram_entry> entries;
    entries.reserve(counts_.size());
    for (const auto& [colour, count] : counts_) {
        liq_histogram_entry e{};
        e.color = liq_color{static_cast<unsigned char>(Red(colour)), static_cast<unsigned char>(Green(colour)),
                            static_cast<unsigned char>(Blue(colour)), 255};
        e.count = count;
        entries.push_back(e);
    }
    // Without a counted colour there is nothing to choose from, so calling Choose before Count, or
    // twice in a row, throws.
    if (entries.empty() || liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(),
                                                    static_cast<int>(entries.size()), 0) != LIQ_OK)
        throw Error("Cannot choose the colours of the animation");
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw)
        throw Error("Cannot choose the colours of the animation");
    std::unique_ptr<liq_result, ResultFree> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    // The palette belongs to the result, so its entries are copied out, three bytes a colour,
    // before the result is freed.
    rgb_.clear();
    for (unsigned i = 0; i < palette->count; ++i) {
        rgb_.push_back(palette->entries[i].r);
        rgb_.push_back(palette->entries[i].g);
        rgb_.push_back(palette->entries[i].b);
    }
    counts_.clear();
}

// Takes a colour already masked to 24 bits, since the value itself is the cache's key. A miss
// scans the whole palette.
uint8_t AnimationPalette::Nearest(uint32_t colour) {
    const auto it = index_.find(colour);
    if (it != index_.end()) return it->second;
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < Size(); ++i) {
        const long dr = rgb_[3 * i] - Red(colour), dg = rgb_[3 * i + 1] - Green(colour),
                   db = rgb_[3 * i + 2] - Blue(colour);
        // Weighted as the eye sees the difference.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // A difference of 10 costs 400 in green, 300 in red and 200 in blue. On a tie the lower
        // index stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    index_.emplace(colour, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

void AnimationPalette::Map(const Bitmap& frame, std::vector<uint8_t>& indices) {
    const size_t n = static_cast<size_t>(frame.Width()) * frame.Height();
    indices.resize(n);
    const uint32_t* p = frame.Data();
    // Pixels as in the frame before keep their index without a look-up.
    const bool same = previous_.Width() == frame.Width() && previous_.Height() == frame.Height();
    // Null when the size differs from the frame before, as an index by position would then mean
    // another pixel.
    const uint32_t* before = same ? previous_.Data() : nullptr;
    uint32_t last = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = p[i] & 0xFFFFFF;
        if (before && (before[i] & 0xFFFFFF) == c) {
            indices[i] = previousIndices_[i];
        } else if (haveLast && c == last) {
            indices[i] = lastIndex;
        } else {
            // Remembers the last colour looked up, so a run of changed pixels in one colour asks
            // Nearest once.
            last = c;
            lastIndex = Nearest(c);
            haveLast = true;
            indices[i] = lastIndex;
        }
    }
    // Frame and indices are stored together; the shortcut above needs them to describe the same
    // picture.
    previous_ = frame;
    previousIndices_ = indices;
}

}  // namespace dcd
