/*
 * Exercises the display tree of GObject leaves and GContainer nodes headlessly. When a Probe is
 * drawn it appends "name@x,y" to a shared log, and HookedContainer logs "begin" and "end" around
 * its children, so draw order, offsets and hooks can be compared as lists of strings. Before each
 * test the DisplayTree fixture builds the global g_graphics root, and afterwards it deletes it, so
 * each Viewport made in a test joins a fresh root. The tests pin stable z sorting, offsets through
 * positions and origins, removal of deleted children, single ownership, deletion of attached
 * children and the viewport's clip and blend calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/module_graphics.h"
#include "display/viewport.h"
#include "support/headless_fixture.h"

namespace {

// A leaf that records where it was drawn.
struct Probe : GObject {
    // z defaults to 0, so probes added without one tie and must keep the order they were added in
    // when the container sorts.
    Probe(std::vector<std::string>* log, std::string name, int z = 0, bool* destroyed = nullptr)
        : log_(log), name_(std::move(name)), destroyed_(destroyed) {
        z_ = z;
    }
    // Lets a test see that a container deleted a child it still held; with no flag given nothing
    // is set.
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    // Logs the parent's offset plus the probe's own position, e.g. offset (113,222) plus position
    // (1,1) logs "leaf@114,223".
    void Draw(int ox, int oy) override {
        log_->push_back(name_ + "@" + std::to_string(ox + x_) + "," + std::to_string(oy + y_));
    }
    std::vector<std::string>* log_;
    std::string name_;
    bool* destroyed_;
};

// A container that records its hooks.
struct HookedContainer : GContainer {
    explicit HookedContainer(std::vector<std::string>* log) : log_(log) {}
    // Returns true so the children are drawn between the hooks, as the expected log "begin", "a",
    // "end" shows.
    bool BeginDraw(int, int) override {
        log_->push_back("begin");
        return true;
    }
    void EndDraw(int, int) override { log_->push_back("end"); }
    std::vector<std::string>* log_;
};

class DisplayTree : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The root must exist before any Viewport is built, because a new Viewport adds itself to
        // g_graphics.
        g_graphics = new Module_Graphics();
    }
    void TearDown() override {
        delete g_graphics;
        g_graphics = nullptr;
        HeadlessTest::TearDown();
    }
    std::vector<std::string> log_;
};

// Cuts each entry at '@' so order can be checked without positions; an entry with no '@', such as
// "begin", stays whole because find gives npos and substr then keeps the whole string.
std::vector<std::string> Names(const std::vector<std::string>& log) {
    std::vector<std::string> names;
    for (const auto& entry : log) names.push_back(entry.substr(0, entry.find('@')));
    return names;
}

// "t<i>", made piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal + a temporary string.
std::string TieName(int i) { return std::string("t").append(std::to_string(i)); }

}  // namespace

TEST_F(DisplayTree, SortsByZKeepingInsertionOrderForTies) {
    // Runs with 20 and with 50 tied children, so the sort must stay stable for larger groups too.
    for (int count : {20, 50}) {
        log_.clear();
        GContainer c;
        c.SetSortFlag(true);
        std::vector<std::string> expected;
        // The tied probes come first and the z -1 and z 5 probes last, so the sort has to move
        // both ends while t0, t1, ... keep their order.
        for (int i = 0; i < count; ++i) c.AddChild(new Probe(&log_, TieName(i), 0));
        c.AddChild(new Probe(&log_, "back", -1));
        c.AddChild(new Probe(&log_, "front", 5));
        expected.push_back("back");
        for (int i = 0; i < count; ++i) expected.push_back(TieName(i));
        expected.push_back("front");
        c.Draw(0, 0);
        EXPECT_EQ(Names(log_), expected) << count;
    }
}

TEST_F(DisplayTree, OffsetsPassDownThroughOrigins) {
    GContainer outer;
    outer.SetPosition(10, 20);
    auto* inner = new GContainer();
    inner->SetPosition(5, 5);
    inner->SetOrigin(2, 3);
    auto* leaf = new Probe(&log_, "leaf");
    leaf->SetPosition(1, 1);
    inner->AddChild(leaf);
    outer.AddChild(inner);
    outer.Draw(100, 200);
    // (100+10) + (5-2) + 1, (200+20) + (5-3) + 1
    EXPECT_EQ(log_, std::vector<std::string>{"leaf@114,223"});
}

// A child deleted outright, without being removed, must drop out of its container; the next Draw
// then finds no children, and an empty container calls neither hook.
TEST_F(DisplayTree, DestroyedChildLeavesAndEmptyContainerSkipsItsHooks) {
    HookedContainer c(&log_);
    bool destroyed = false;
    auto* a = new Probe(&log_, "a", 0, &destroyed);
    c.AddChild(a);
    c.Draw(0, 0);
    EXPECT_EQ(Names(log_), (std::vector<std::string>{"begin", "a", "end"}));
    delete a;
    log_.clear();
    c.Draw(0, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(c.ChildCount(), 0u);
}

// Draw still purges the deleted child while the container is hidden, though it draws nothing; only
// "b" remains.
TEST_F(DisplayTree, InvisibleContainerPurgesButDrawsNothing) {
    HookedContainer c(&log_);
    auto* a = new Probe(&log_, "a");
    c.AddChild(a);
    c.AddChild(new Probe(&log_, "b"));
    c.SetVisible(false);
    delete a;
    c.Draw(0, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(c.ChildCount(), 1u);
}

// Adding a node to a second container takes it out of the first, and adding it back to the first
// does not list it twice.
TEST_F(DisplayTree, ANodeBelongsToOneContainer) {
    GContainer first, second;
    auto* a = new Probe(&log_, "a");
    first.AddChild(a);
    second.AddChild(a);
    first.AddChild(a);
    EXPECT_EQ(first.ChildCount(), 1u);
    EXPECT_EQ(second.ChildCount(), 0u);
}

// When the outer container goes out of scope it deletes both its direct child and the grandchild
// held by the nested container.
TEST_F(DisplayTree, ContainerDeletesTheChildrenStillAttached) {
    bool deleted = false, nestedDeleted = false;
    {
        GContainer c;
        c.AddChild(new Probe(&log_, "a", 0, &deleted));
        auto* inner = new GContainer();
        inner->AddChild(new Probe(&log_, "b", 0, &nestedDeleted));
        c.AddChild(inner);
    }
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(nestedDeleted);
}

// The viewport's clip runs from (128,16) to (128+384, 16+448) = (512,464). The first recorded call
// sets that area and the second turns blending off at 255, before the child draws at the
// viewport's corner.
TEST_F(DisplayTree, ViewportClipsToItsAreaAndJoinsTheRoot) {
    auto* v = new Viewport(128, 16, 384, 448, 10);
    EXPECT_EQ(g_graphics->ChildCount(), 1u);
    v->AddChild(new Probe(&log_, "a"));
    kit().calls.clear();
    g_graphics->Draw(0, 0);
    const auto& calls = kit().calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "SetDrawArea");
    EXPECT_EQ(calls[0].args, (std::vector<double>{128, 16, 512, 464}));
    EXPECT_EQ(calls[1].op, "SetBlendMode");
    EXPECT_EQ(calls[1].args, (std::vector<double>{kit::kBlendNone, 255}));
    EXPECT_EQ(log_, std::vector<std::string>{"a@128,16"});
}

// Packs red, green and blue as 0xRRGGBB; a default colour packs to 0.
TEST(RGBColor, ToColorCode) {
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56).ToColorCode(), 0x123456u);
    EXPECT_EQ(RGBColor().ToColorCode(), 0u);
}
