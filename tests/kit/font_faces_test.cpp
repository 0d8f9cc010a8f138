#include "kit/font_faces.h"

#include <gtest/gtest.h>

#include "support/test_dirs.h"

namespace {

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
    for (const Case& c : {Case{"Impact", "DejaVu Sans", true}, Case{"Trebuchet MS", "Open Sans", false},
                          Case{"trebuchet ms", "Open Sans", false}, Case{"るもフォント", "IPAPGothic", false},
                          Case{"", "IPAGothic", false}}) {
        const kit::FontSource s = ResolveOrFail(faces, c.face);
        EXPECT_EQ(s.family, c.family) << c.face;
        EXPECT_EQ(s.bold, c.bold) << c.face;
        EXPECT_FALSE(s.file.empty()) << c.face;
    }
    // Bold and italic pick the family's own faces where it has them.
    const kit::FontSource boldItalic = ResolveOrFail(faces, "Trebuchet MS", true, true);
    EXPECT_EQ(boldItalic.family, "Open Sans");
    EXPECT_TRUE(boldItalic.bold);
    EXPECT_TRUE(boldItalic.italic);
}

TEST(FontFaces, FontsFromDataFilesComeFirst) {
    kit::FontFaces faces;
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

TEST(FontFaces, AliasTableRows) {
    ScopedTempDir dir;
    dir.Write("faces.tsv", "# comment\r\nImpact\tDejaVu Sans:weight=bold\r\nno tab here\n\tempty face\nLast\tOpen Sans");
    kit::FontFaces faces;
    ASSERT_TRUE(faces.LoadAliases("faces.tsv"));
    const std::map<std::string, std::string> expected{{"impact", "DejaVu Sans:weight=bold"}, {"last", "Open Sans"}};
    EXPECT_EQ(faces.aliases(), expected);
    EXPECT_FALSE(faces.LoadAliases("missing.tsv"));
}
