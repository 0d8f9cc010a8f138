/*
 * Measure steps a stage's background through given stage frames, and on every step-th update
 * clears the screen, draws the display root, saves the field to a PNG, decodes it back and counts
 * its bright pixels. The constructor makes that root and publishes it as g_graphics, which the
 * destructor clears. Summarise sorts the shares to read nearest-rank percentiles and the share of
 * moments within a limit.
 */
#include "scenerylight/scenery_light_meter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "display/module_graphics.h"
#include "display/spriteset_stage_backs.h"
#include "kit/image_decode.h"
#include "kit/kit.h"

namespace {

// Passed to SaveScreenPng as the corners 128,16 and 512,464; the decoded image must come back
// exactly 384 x 448 or Measure throws.
constexpr int kFieldX = 128, kFieldY = 16, kFieldW = 384, kFieldH = 448;

std::unique_ptr<Spriteset_Stage_Back> MakeBackground(int stage) {
    switch (stage) {
        case 1: return std::make_unique<Spriteset_Stage1_Back>();
        case 2: return std::make_unique<Spriteset_Stage2_Back>();
        case 3: return std::make_unique<Spriteset_Stage3_Back>();
        default: throw std::invalid_argument("no stage " + std::to_string(stage));
    }
}

// Reads four bytes per pixel and ignores alpha; for example, 3,440 bright pixels out of 384 x 448
// = 172,032 give 0.019996.
double BrightShare(const kit::DecodedImage& field) {
    size_t bright = 0;
    for (size_t i = 0; i + 3 < field.rgba.size(); i += 4) {
        if (std::max({field.rgba[i], field.rgba[i + 1], field.rgba[i + 2]}) > kBrightAbove) ++bright;
    }
    return static_cast<double>(bright) / (static_cast<double>(field.w) * field.h);
}

}  // namespace

SceneryLightMeter::SceneryLightMeter()
    : scratch_((std::filesystem::temp_directory_path() / ("orvenna-field-" + std::to_string(getpid()) + ".png")).string()) {
    root_ = std::make_unique<Module_Graphics>();
    g_graphics = root_.get();
}

// Clears g_graphics before root_ is destroyed, which happens after this body, so the global never
// points at a freed root.
SceneryLightMeter::~SceneryLightMeter() {
    g_graphics = nullptr;
    std::error_code ignored;
    std::filesystem::remove(scratch_, ignored);
}

std::vector<LightMoment> SceneryLightMeter::Measure(int stage, const std::vector<int32_t>& frames, int step,
                                                    const std::function<std::string(int)>& keepAs) {
    if (step < 1) throw std::invalid_argument("the step between moments must be at least 1");
    // The background reads frame through a pointer, and back is declared after it, so back is
    // destroyed first.
    int32_t frame = 0;
    const std::unique_ptr<Spriteset_Stage_Back> back = MakeBackground(stage);
    back->LoadImages();
    back->SetFrameSource(&frame);

    std::vector<LightMoment> moments;
    for (size_t update = 0; update < frames.size(); ++update) {
        frame = frames[update];
        back->Update();
        // Every update steps the background, measured or not, so it animates as it does in play;
        // with step 30, updates 0, 30, 60 and so on are measured.
        if (update % static_cast<size_t>(step) != 0) continue;
        kit::ClearScreen();
        root_->Draw(0, 0);
        const std::string kept = keepAs ? keepAs(static_cast<int>(update)) : std::string();
        // An empty keepAs, or an empty name from it, reads the field back through the scratch
        // file.
        const std::string& path = kept.empty() ? scratch_ : kept;
        kit::DecodedImage field;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);  // a screenshot never replaces a file
        if (kit::SaveScreenPng(kFieldX, kFieldY, kFieldX + kFieldW, kFieldY + kFieldH, path) != 0 ||
            !kit::DecodeImageFile(path, field) || field.w != kFieldW || field.h != kFieldH)
            throw std::runtime_error("cannot read the field back through " + path);
        moments.push_back(LightMoment{static_cast<int>(update), frame, BrightShare(field)});
    }
    return moments;
}

LightSummary Summarise(const std::vector<LightMoment>& moments, double limit) {
    LightSummary summary;
    summary.moments = moments.size();
    if (moments.empty()) return summary;
    std::vector<double> shares;
    for (const LightMoment& m : moments) shares.push_back(m.brightShare);
    std::sort(shares.begin(), shares.end());
    const auto rank = [&](double p) {
        const size_t n = shares.size();
        const size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        // Nearest rank takes index ceil(p × n), clamped to 1..n; with n = 10, p50 reads shares[4]
        // and p99 reads shares[9].
        return shares[std::clamp<size_t>(index, 1, n) - 1];
    };
    // upper_bound counts the shares at most limit, ties included: shares 0.01, 0.02 and 0.03 with
    // limit 0.02 give 2 of 3.
    const auto within = std::upper_bound(shares.begin(), shares.end(), limit) - shares.begin();
    summary.shareWithin = static_cast<double>(within) / static_cast<double>(shares.size());
    summary.p50 = rank(0.5);
    summary.p90 = rank(0.9);
    summary.p99 = rank(0.99);
    summary.most = shares.back();
    return summary;
}
