/*
 * Tests how FontFaces turns a face name into a FontSource: through an alias table read from
 * tab-separated rows of face, family and an optional size factor, through fonts registered from
 * memory, or through fontconfig for a font file. Resolve reports success and fills in the family,
 * bold and italic flags, a file or shared bytes with a face index, and a scale. Face names are
 * matched without regard to case, and the alias keys are stored in lower case.
 */
#include "kit/font_faces.h"

#include <gtest/gtest.h>

#include "support/test_dirs.h"

namespace {

// Records a failed Resolve together with the face asked for and returns the empty source, so the
// calling test goes on.
kit::FontSource ResolveOrFail(const kit::FontFaces& faces, const std::string& face, bool bold = false,
                              bool italic = false) {
    kit::FontSource source;
    EXPECT_TRUE(faces.Resolve(face, bold, italic, source)) << face;
    return source;
}

}  // namespace

TEST(FontFaces, TheGamesFacesMapToFreeFonts) {
    kit::FontFaces faces;
    ASSERT_TRUE(faces.LoadAliases(std::string(ORVENNA_SOURCE_DIR) + "/data/font/faces.tsv"));
    struct Case {
        std::string face, family;
        bool bold;
    };
    // The empty face resolves to the default family, and the first two rows check that case does
    // not matter.
    for (const Case& c : {Case{"Impact", "Yanone Kaffeesatz", true}, Case{"Trebuchet MS", "PT Sans", false},
                          Case{"trebuchet ms", "PT Sans", false}, Case{"るもフォント", "IPAPGothic", false},
                          Case{"", "IPAGothic", false}}) {
        const kit::FontSource s = ResolveOrFail(faces, c.face);
        EXPECT_EQ(s.family, c.family) << c.face;
        EXPECT_EQ(s.bold, c.bold) << c.face;
        EXPECT_FALSE(s.file.empty()) << c.face;
    }
    // Bold and italic pick the family's own faces where it has them.
    const kit::FontSource boldItalic = ResolveOrFail(faces, "Trebuchet MS", true, true);
    EXPECT_EQ(boldItalic.family, "PT Sans");
    EXPECT_TRUE(boldItalic.bold);
    EXPECT_TRUE(boldItalic.italic);
}

TEST(FontFaces, FontsFromDataFilesComeFirst) {
    kit::FontFaces faces;
    // A registered memory font wins over fontconfig, both when an alias leads to it and when it is
    // asked for by its own family name in any case; its bytes, face index and bold flag come back
    // as registered.
    faces.AddAlias("るもフォント", "IPAPGothic");
    auto bytes = std::make_shared<const std::vector<uint8_t>>(3, uint8_t{7});
    faces.RegisterMemoryFont("IPAPGothic", bytes, false, false, 0);
    faces.RegisterMemoryFont("Own Face", bytes, true, false, 1);
    // Through the alias, then by the family name itself.
    EXPECT_EQ(ResolveOrFail(faces, "るもフォント").bytes, bytes);
    const kit::FontSource own = ResolveOrFail(faces, "own face");
    EXPECT_EQ(own.bytes, bytes);
    EXPECT_EQ(own.index, 1);
    EXPECT_TRUE(own.bold);
    // Unknown faces still get a font file from fontconfig.
    EXPECT_FALSE(ResolveOrFail(faces, "No Such Face 123").file.empty());
}

// Line numbers count from 1, the comment included: rows 3 and 4 lack a face before a tab, and rows
// 5 to 8 have factors that are zero, not a number, above 4 or followed by extra characters. Bad
// rows are reported on standard error and skipped without failing the load, a CR before the LF is
// dropped, and a row with no factor gets 1.0.
TEST(FontFaces, AliasTableRows) {
    ScopedTempDir dir;
    dir.Write("faces.tsv",
              "# comment\r\nImpact\tDejaVu Sans:weight=bold\t0.8\r\nno tab here\n\tempty face\n"
              "Zero\tOpen Sans\t0\nWord\tOpen Sans\tbig\nHuge\tOpen Sans\t4.5\nTail\tOpen Sans\t1.5x\n"
              "Four\tOpen Sans\t4\nLast\tOpen Sans");
    kit::FontFaces faces;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(faces.LoadAliases("faces.tsv"));
    const std::string log = testing::internal::GetCapturedStderr();
    const std::map<std::string, kit::FontAlias> expected{
        {"impact", {"DejaVu Sans:weight=bold", 0.8}}, {"four", {"Open Sans", 4.0}}, {"last", {"Open Sans", 1.0}}};
    EXPECT_EQ(faces.aliases(), expected);
    for (int line : {3, 4}) {
        EXPECT_NE(log.find("faces.tsv:" + std::to_string(line) + ": expected a face name"), std::string::npos) << log;
    }
    for (int line : {5, 6, 7, 8}) {
        EXPECT_NE(log.find("faces.tsv:" + std::to_string(line) + ": the size factor must be"), std::string::npos)
            << log;
    }
    // Only a file that cannot be read makes the load fail.
    EXPECT_FALSE(faces.LoadAliases("missing.tsv"));
}

// The factor belongs to the alias and not to the family it names: "Own Face" is resolved by its
// own name and keeps 1.0, while the empty face goes through the default alias and gets 0.5.
TEST(FontFaces, TheAliasSizeFactorGoesWithTheFontItNamed) {
    kit::FontFaces faces;
    faces.AddAlias("Narrow", "DejaVu Sans", 0.75);
    faces.AddAlias(kit::FontFaces::kDefaultFace, "DejaVu Sans", 0.5);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(3, uint8_t{7});
    faces.RegisterMemoryFont("Own Face", bytes, false, false, 0);
    EXPECT_EQ(ResolveOrFail(faces, "narrow").scale, 0.75);
    // A font asked for by its own name keeps its size; the default face takes
    // its alias's factor.
    EXPECT_EQ(ResolveOrFail(faces, "Own Face").scale, 1.0);
    EXPECT_EQ(ResolveOrFail(faces, "").scale, 0.5);
}
