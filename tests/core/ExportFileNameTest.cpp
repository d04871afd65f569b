/*
 * Checks how ExportBaseName turns a pattern's text into the base name of an exported file. The
 * first test pins exact names, the second checks that differing patterns keep apart within a small
 * set of characters, and the third covers texts too long to be kept whole.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animator/core/ExportFileName.h"

namespace dcd {
namespace {

TEST(ExportFileName, NamesPatternsReadably) {
    struct Case {
        const char* pattern;
        const char* name;
    };
    // In "[43]23" the brackets turn into dashes, and an underscore goes in front so that the name
    // does not begin with one: "_-43-23". In "[4~]3" the tilde becomes %7e, its character code in
    // hex, while the vanilla "~1" falls back to "pattern".
    const Case cases[] = {
        // Vanilla text keeps its names.
        {"531", "531"},
        {"zxvtrpnljhfdb97531", "zxvtrpnljhfdb97531"},
        {"~1", "pattern"},
        {"53 1", "pattern"},
        // Synchronous and multiplex text.
        {"(6x,4)*", "6x,4-star"},
        {"24[54]", "24-54-"},
        {"(4,4)", "4,4"},
        {"(4,4)(4,4)", "4,4_4,4"},
        {"(4,4)55", "4,4_55"},
        {"5(4,4)", "5_4,4"},
        {"(3,5x)!(4,4)", "3,5x-bang_4,4"},
        {"([44x],2)*", "_-44x-,2-star"},
        {"[43]23", "_-43-23"},
        {"(4, 4)", "4,4"},
        {"[4~]3", "_-4%7e-3"},
        {"(2x,[22x])", "2x,-22x-"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportBaseName(c.pattern), c.name) << c.pattern;
}

TEST(ExportFileName, DistinctPatternsGetDistinctSafeNames) {
    // Many of these are near twins: with the parentheses simply dropped, "(4,45)5" and "(4,4)55"
    // would both become "4,455".
    const char* patterns[] = {"(4,4)",      "(4x,4x)",     "(6x,4)*",     "(4,2x)*",  "[43]23",    "24[54]",
                              "([44x],2)*", "(2x,[22x])",  "(4,4)55",     "(4,4)5 5", "(4,45)5",   "(4,4x)",
                              "(4,4)x",     "(5x,4)",      "5(x,4)",      "(4,4)*",   "(4,4)!",    "(4,[bang])",
                              "(4,[star])", "(4,4)*55",    "(4,4)*(4,4)", "[54]24",   "2[45]4",    "(4,4)!(4,4)",
                              "(3,5x)!",    "([43],[43])", "([43],4)",    "(~,{)",    "([|}],2)*", "[33]"};
    std::set<std::string> names;
    for (const char* p : patterns) {
        const std::string name = ExportBaseName(p);
        // Fatal, so that the first character is looked at only where there is one.
        ASSERT_FALSE(name.empty()) << p;
        EXPECT_NE(name[0], '-') << p;
        // The cast matters because isalnum is undefined for negative char values.
        for (const char c : name)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '_' || c == '%')
                << p << " -> " << name;
        names.insert(name);
    }
    // "(4,4)55" and "(4,4)5 5" are one pattern; every other one has a name of its own.
    EXPECT_EQ(names.size(), std::size(patterns) - 1);
}

TEST(ExportFileName, LongTextsKeepTheirStartAndDifferByTheirHash) {
    std::string a, b;
    // 60 pairs of 5 characters make 300 shared ones; the texts differ only in the 7 added after
    // them.
    for (int i = 0; i < 60; ++i) a += "(4,4)";
    b = a;
    a += "(6x,2x)";
    b += "(2x,6x)";
    const std::string nameA = ExportBaseName(a), nameB = ExportBaseName(b);
    // 100 characters of the text's start and 17 more; the names can differ only after the first
    // 100.
    EXPECT_EQ(nameA.size(), 117u);
    EXPECT_EQ(nameA.substr(0, 100), ExportBaseName(b).substr(0, 100));
    EXPECT_NE(nameA, nameB);
}

}  // namespace
}  // namespace dcd
