// One palette of at most 255 colours for every frame of an animation (the
// 256th index is left for the encoder's "unchanged" pixels), chosen by
// libimagequant from the colours of all frames, and the mapping of each
// frame's pixels onto it: the same colour always gets the same index, so the
// still background never flickers between frames.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "animator/core/Bitmap.h"

namespace dcd {

class AnimationPalette {
public:
    // First every frame is counted, then the palette is chosen, then the
    // frames are mapped.
    void Count(const Bitmap& frame);
    void Choose();
    // The palette's colours as R, G, B bytes.
    const std::vector<uint8_t>& Colours() const { return rgb_; }
    int Size() const { return static_cast<int>(rgb_.size() / 3); }
    // The frame's pixels as palette indices, row by row.
    void Map(const Bitmap& frame, std::vector<uint8_t>& indices);

private:
    uint8_t Nearest(uint32_t colour);

    std::unordered_map<uint32_t, uint32_t> counts_;
    std::vector<uint8_t> rgb_;
    std::unordered_map<uint32_t, uint8_t> index_;
    Bitmap previous_;
    std::vector<uint8_t> previousIndices_;
};

}  // namespace dcd
