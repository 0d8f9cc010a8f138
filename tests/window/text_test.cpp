// Text through the OpenGL kit: the aliased faces, Japanese, widths.
#include "draw_fixture.h"

// The fixture adds nothing of its own; each test draws through the kit, captures the frame and
// counts or reads its pixels.
class Text : public WindowTest {};

namespace {

// The columns that have a lit pixel in the band [y, y + h).
std::pair<int, int> LitColumns(const Frame& f, int y, int h) {
    // Each column is probed as a one-pixel-wide strip of the band, left to right; both ends stay
    // -1 when nothing in the band is lit, so the caller's range checks then fail.
    int first = -1, last = -1;
    for (int x = 0; x < f.w; ++x)
        if (f.CountLit(x, y, x + 1, y + h) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

}  // namespace

TEST_F(Text, AliasedFacesDrawAndMeasureAlike) {
    struct Case {
        const char* face;
        int size, thickness;
        bool italic;
    };
    // The last case passes an empty face name and thickness 0, so the default face goes through
    // the same drawing and measuring checks as the named ones.
    for (Case c : {Case{"Impact", 46, 4, false}, Case{"Trebuchet MS", 25, 4, false}, Case{"Trebuchet MS", 18, 8, true},
                   Case{"", 16, 0, false}}) {
        SCOPED_TRACE(c.face);
        const int font = kit::CreateFont(c.face, c.size, c.thickness, 2, false, c.italic);
        ASSERT_GT(font, 0);
        kit::ClearScreen();
        const std::string text = "Score 0123";
        kit::DrawText(20, 100, text, kit::ColorCode(255, 255, 255), font);
        const Frame frame = Capture();
        // The floor scales with the size: for Impact at 46 the string must light more than 184
        // pixels, which a blank draw cannot reach.
        EXPECT_GT(frame.CountLit(0, 0, 640, 480), c.size * 4);
        const int width = kit::TextWidth(text, font);
        EXPECT_GT(width, c.size * 2);
        // Ink starts at the pen and ends within the measured width (an italic slant may lean a little past it).
        const auto [first, last] = LitColumns(frame, 90, 100);
        // The band runs from y 90 to 190, ten rows above the pen's y and a hundred below it, so it
        // holds the whole string even at size 46.
        EXPECT_GE(first, 20);
        EXPECT_LE(first, 20 + c.size / 4);
        // The last inked column must reach three quarters of the measured width, so a width that
        // overstates the ink by a third or more fails; the upper bound allows size/4 past it, 4
        // pixels for the italic 18 px case.
        EXPECT_GE(last, 20 + width * 3 / 4);
        EXPECT_LE(last, 20 + width + c.size / 4);
        EXPECT_EQ(kit::DeleteFont(font), 0);
        // A second delete of the same handle reports -1, so the first one really released it.
        EXPECT_EQ(kit::DeleteFont(font), -1);
    }
}

TEST_F(Text, FaceNamesPickDifferentFonts) {
    const int impact = kit::CreateFont("Impact", 30, 4, 2, false, false);
    const int trebuchet = kit::CreateFont("Trebuchet MS", 30, 4, 2, false, false);
    const std::string text = "Wide Wolf";
    // Same text, size and weight in two faces must measure differently, which shows the face name
    // reaches the font lookup rather than everything falling back to one face.
    EXPECT_NE(kit::TextWidth(text, impact), kit::TextWidth(text, trebuchet));
    // A thicker font is bold: its strokes lay down more ink.
    const int bold = kit::CreateFont("Trebuchet MS", 30, 8, 2, false, false);
    kit::DrawText(10, 10, text, kit::ColorCode(255, 255, 255), trebuchet);
    kit::DrawText(10, 100, text, kit::ColorCode(255, 255, 255), bold);
    const Frame frame = Capture();
    // Both counts cover an 80-row band under their own line; the thickness-8 row must exceed the
    // thickness-4 row by more than a quarter.
    EXPECT_GT(frame.CountLit(0, 100, 640, 180, 128), frame.CountLit(0, 10, 640, 90, 128) * 5 / 4);
    for (int f : {impact, trebuchet, bold}) kit::DeleteFont(f);
}

TEST_F(Text, JapaneseInTheMessageFont) {
    // The message font is loaded from the source tree before it is asked for by its Japanese face
    // name below; a path with no file gives -1.
    ASSERT_EQ(kit::LoadFontFile(std::string(ORVENNA_SOURCE_DIR) + "/data/font/lumofont.ttf"), 0);
    EXPECT_EQ(kit::LoadFontFile(Path("missing.ttf")), -1);
    const int font = kit::CreateFont("るもフォント", 18, 5, 2, false, false);
    ASSERT_GT(font, 0);
    // Real glyphs differ from one another; a missing-glyph box would draw the same for both.
    kit::DrawText(10, 10, "あ", kit::ColorCode(255, 255, 255), font);
    kit::DrawText(10, 40, "い", kit::ColorCode(255, 255, 255), font);
    kit::DrawText(10, 70, "こんにちは、世界。", kit::ColorCode(255, 255, 255), font);
    const Frame frame = Capture();
    // Each glyph is sampled as a 24 by 24 grid of per-pixel lit flags from its pen position, so
    // comparing the vectors finds any pixel where the two differ.
    std::vector<bool> a, i;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            a.push_back(frame.CountLit(10 + x, 10 + y, 11 + x, 11 + y) > 0);
            i.push_back(frame.CountLit(10 + x, 40 + y, 11 + x, 41 + y) > 0);
        }
    EXPECT_NE(a, i);
    EXPECT_GT(frame.CountLit(0, 70, 640, 100), 200);
    // Proportional kana: each near the font size.
    const int width = kit::TextWidth("こんにちは", font);
    // Five kana at size 18 must measure 70 to 100 pixels, 14 to 20 each.
    EXPECT_GE(width, 5 * 14);
    EXPECT_LE(width, 5 * 20);
    EXPECT_EQ(kit::TextWidth("", font), 0);
    kit::DeleteFont(font);
}

TEST_F(Text, ColourBrightnessAndEdge) {
    const int plain = kit::CreateFont("Trebuchet MS", 40, 8, 2, false, false);
    const int edged = kit::CreateFont("Trebuchet MS", 40, 8, 2, true, false);
    // A blue ground lets near-black edge pixels be told apart from the background.
    kit::DrawBox(0, 0, 640, 480, kit::ColorCode(0, 0, 255), true);
    kit::SetBlendMode(kit::kBlendAlpha, 255);
    // Brightness 255, 128, 255 scales the yellow text (255, 255, 0) to about (255, 128, 0), the
    // colour counted as tinted within 4 per channel.
    kit::SetDrawBright(255, 128, 255);
    kit::DrawText(10, 10, "H", kit::ColorCode(255, 255, 0), plain);
    kit::DrawText(110, 10, "H", kit::ColorCode(255, 255, 0), edged);
    const Frame frame = Capture();
    int tinted = 0, black = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c = frame.At(x, y);
            if (Near(c, {255, 128, 0}, 4)) ++tinted;
            // Only the right half, where the edged H is drawn at x 110, may hold near-black
            // pixels; on blue they can only come from the edge.
            if (x >= 100 && c.r < 30 && c.g < 30 && c.b < 30) ++black;
            if (x < 100) {
                EXPECT_FALSE(c.r < 30 && c.g < 30 && c.b < 30) << "no edge on the plain font";
            }
        }
    EXPECT_GT(tinted, 100);
    EXPECT_GT(black, 40);
    kit::DeleteFont(plain);
    kit::DeleteFont(edged);
}

TEST_F(Text, UnknownFontsAreHarmless) {
    // An id never returned by CreateFont measures 0, and deleting or drawing with -1 must neither
    // crash nor draw, which the final capture checks.
    EXPECT_EQ(kit::TextWidth("abc", 424242), 0);
    EXPECT_EQ(kit::DeleteFont(-1), -1);
    kit::DrawText(10, 10, "abc", kit::ColorCode(255, 255, 255), -1);
    // A face nobody has still gives a font (fontconfig's best match).
    const int any = kit::CreateFont("No Such Face 123", 20, 4, 2, false, false);
    EXPECT_GT(any, 0);
    EXPECT_GT(kit::TextWidth("abc", any), 0);
    kit::DeleteFont(any);
    // The only draw used the invalid font, and the fallback font was only measured, so the screen
    // must still be dark.
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480), 0);
}

TEST_F(Text, DeletingRightAfterDrawingKeepsWhatWasDrawn) {
    const int font = kit::CreateFont("Trebuchet MS", 30, 4, 2, false, false);
    // A 10 by 10 all-white opaque picture: drawn whole, it lights exactly 100 pixels.
    const int picture = LoadPicture("square.png", 10, 10, std::vector<Rgba>(100, Rgba{255, 255, 255, 255}));
    kit::DrawText(10, 10, "Gone", kit::ColorCode(255, 255, 255), font);
    kit::DrawImage(200, 10, picture, true);
    // Font and image are both deleted before the capture, so the test passes only if what was
    // already drawn survives their deletion.
    kit::DeleteFont(font);
    kit::DeleteImage(picture);
    const Frame frame = Capture();
    EXPECT_GT(frame.CountLit(0, 0, 190, 60), 100);
    EXPECT_EQ(frame.CountLit(200, 10, 210, 20), 100);
}
