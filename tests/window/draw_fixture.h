// Shared by the window tests: a real SDL window with the OpenGL kit, test
// pictures written as PNG files, and the frame read back through a
// screenshot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/png_writer.h"


struct Rgba {
    uint8_t r, g, b, a;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The frame as a screenshot shows it.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // rows top-down
    Rgb At(int x, int y) const;
    // Pixels inside the rectangle brighter than the threshold on any channel.
    int CountLit(int x1, int y1, int x2, int y2, int threshold = 40) const;
};

// Saves the screen rectangle through the kit and reads the PNG back.
Frame Capture(const kit::Rect& area = {0, 0, kit::kScreenWidth, kit::kScreenHeight});

// Close enough: each channel within tolerance.
::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 2);

class WindowTest : public ::testing::Test {
protected:
    // A windowed kit; a suite of its own may start it full screen instead.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void StartKit(bool windowed);
    void SetUp() override;
    // A test picture in the suite's folder, loaded through the kit.
    static int LoadPicture(const std::string& name, int w, int h, const std::vector<Rgba>& pixels);
    static std::string Path(const std::string& name);
    static std::string folder_;
};
