/*
 * Each font handle is cached in a global where 0 means not made yet, so the first call creates the
 * font and later calls reuse it.
 */
#include "scenes/scene_fonts.h"

#include "kit/kit.h"

namespace {

int g_titleFont = 0;
int g_configMenuFont = 0;

}  // namespace

int TitleFont() {
    if (g_titleFont == 0) g_titleFont = kit::CreateFont("Trebuchet MS", 20, 10, 2, false, false);
    return g_titleFont;
}

int ConfigMenuFont() {
    if (g_configMenuFont == 0) g_configMenuFont = kit::CreateFont("Trebuchet MS", 25, 4, 2, false, false);
    return g_configMenuFont;
}

void ForgetSceneFonts() {
    g_titleFont = 0;
    g_configMenuFont = 0;
}
