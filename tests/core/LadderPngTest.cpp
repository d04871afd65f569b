// The ladder's PNG read back with libpng: the picture drawn, pixel for
// pixel, with a dot where every throw leaves, amber for a lead-in and red
// where a pattern fails.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animator/core/Ladder.h"
#include "animator/core/LadderFigure.h"
#include "animator/core/LadderPng.h"
#include "animator/core/LadderRaster.h"
#include "notation/Notation.h"

using namespace dcd;

namespace {

// The file's pixels as 0xFFRRGGBB, or an empty picture when it does not read.
Bitmap Decode(const std::string& file) {
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // The format is set before the buffer is sized, because PNG_IMAGE_SIZE counts its channels:
    // three bytes a pixel here, whatever the file itself stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first, which the index below
    // relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    Bitmap b(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // In a picture 10 pixels wide, the pixel at x 2, y 1 starts at byte (10 + 2) * 3 = 36.
            const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 3;
            b.SetPixel(x, y, Rgb(rgb[at], rgb[at + 1], rgb[at + 2]));
        }
    return b;
}

// Only an exact match counts, alpha included, so a blended edge pixel does not pass for the
// colour.
bool Has(const Bitmap& b, uint32_t colour) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) == colour) return true;
    return false;
}

TEST(LadderPng, ReadsBackAsTheDrawnLadder) {
    struct Case {
        std::string from, to;
        bool amber, red;
    };
    // Amber is expected only for the change that has a lead-in, red only for 543, whose three
    // throws land together.
    for (const Case& c : std::vector<Case>{{"", "(6x,4)*", false, false},
                                           {"", "[43]23", false, false},
                                           {"3", "(4,2x)*", true, false},
                                           {"", "543", false, true},
                                           {"", "<3p|3p>", false, false}}) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        const LadderDiagram d = c.from.empty() ? LadderOfPattern(c.to) : LadderOfTransition(c.from, c.to);
        // The picture is drawn once directly and once through the file, so a difference between
        // the two comes from writing or reading the PNG. The figure gives the size and the dots'
        // centres.
        const Bitmap drawn = DrawLadder(d);
        const Bitmap read = Decode(LadderPng(d));
        const LadderFigure figure = LayOutLadder(d);
        // A file that did not read comes back as an empty picture and stops the case here, before
        // its pixels are looked up.
        ASSERT_EQ(read.Width(), figure.Width);
        ASSERT_EQ(read.Height(), figure.Height);
        EXPECT_TRUE(std::equal(read.Data(), read.Data() + read.Width() * read.Height(), drawn.Data()));
        // Every place a ball leaves has its dot drawn at its centre.
        for (const LadderDisc& disc : figure.Discs) {
            // Decoded pixels are opaque, so a Fill of 0 could never match one; such discs are
            // passed over.
            if (disc.Fill != 0) {
                EXPECT_EQ(read.Pixel(static_cast<int>(disc.X), static_cast<int>(disc.Y)), disc.Fill)
                    << disc.X << "," << disc.Y;
            }
        }
        EXPECT_TRUE(Has(read, LadderFileInk));
        // Compared with the flag rather than just expected, so amber turning up in a diagram
        // without a lead-in fails too.
        EXPECT_EQ(Has(read, LadderAmber), c.amber);
        EXPECT_EQ(Has(read, LadderFaultRed), c.red);
    }
}

TEST(LadderPng, ADiagramTooLargeForAPictureIsRefused) {
    const std::string part(1000, '3');
    const LadderDiagram d = LadderOfPattern("<" + part + "|" + part + ">");
    const LadderFigure f = LayOutLadder(d);
    // Makes sure the pattern really passes the limit; otherwise the missing error below would say
    // nothing about the refusal.
    ASSERT_GT(f.Width, MaxLadderPngSide);
    try {
        (void)LadderPng(d);
        // Reached only when LadderPng returns. ADD_FAILURE records the failure without throwing,
        // so the handler below does not see it.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The message carries the size from the layout, so it is built from the same figure rather
        // than written out.
        EXPECT_EQ(std::string(e.what()), "The ladder diagram is too large for a PNG picture (" +
                                             std::to_string(f.Width) + " x " + std::to_string(f.Height) +
                                             " pixels): write it as .svg");
    }
}

}  // namespace
