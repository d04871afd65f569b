// Encodes pictures as PNG files in memory with libpng's simplified writer.
#include "animator/core/LadderPng.h"

#include <png.h>

#include <vector>

#include "animator/core/LadderFigure.h"
#include "animator/core/LadderRaster.h"
#include "notation/Notation.h"

namespace dcd {

// Turns a bitmap into PNG bytes by repacking each pixel as red, green and blue, then letting
// libpng write to memory twice: once to learn the size, once to fill the string.
std::string EncodePng(const Bitmap& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()) * 3);
    size_t at = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint32_t* pixels = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            rgb[at++] = static_cast<png_byte>((pixels[x] >> 16) & 0xFF);
            rgb[at++] = static_cast<png_byte>((pixels[x] >> 8) & 0xFF);
            rgb[at++] = static_cast<png_byte>(pixels[x] & 0xFF);
        }
    }
    png_alloc_size_t size = 0;
    // Copies libpng's message into a string of its own before the image is freed, and returns the
    // Error so that each call site does the throwing.
    const auto fail = [&image] {
        const std::string message = image.message;
        png_image_free(&image);
        return Error("the PNG file could not be made: " + message);
    };
    // With a null buffer libpng only reports the size needed; the row stride of 0 means tightly
    // packed rows, as filled above.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) throw fail();
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) throw fail();
    out.resize(size);
    return out;
}

std::string LadderPng(const LadderDiagram& diagram) {
    const LadderFigure f = LayOutLadder(diagram);
    // Checked before DrawLadder allocates any pixels. A 32000 x 1600 diagram passes both side
    // limits but fails on its 51,200,000 pixels.
    if (f.Width > MaxLadderPngSide || f.Height > MaxLadderPngSide ||
        static_cast<long long>(f.Width) * f.Height > MaxLadderPngPixels)
        throw Error("The ladder diagram is too large for a PNG picture (" + std::to_string(f.Width) + " x " +
                    std::to_string(f.Height) + " pixels): write it as .svg");
    return EncodePng(DrawLadder(diagram));
}

}  // namespace dcd
