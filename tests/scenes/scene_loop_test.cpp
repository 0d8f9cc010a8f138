/*
 * Tests the scene loop, RunScenes, with a probe scene that writes Start, Update, End and Delete
 * marks into the headless kit's call log, between the kit's own Flip and ProcessMessages calls.
 * Each test gives the probe a per-frame action that fades, sets a fade callback or picks the next
 * scene. It then reads the order and counts of the marks to check frame order, when fade callbacks
 * fire, closing the window, hand-over to a successor, refusal of a nested loop, and release of
 * images on deletion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/module_graphics.h"
#include "display/viewport.h"
#include "scenes/base_scene.h"
#include "support/headless_fixture.h"

namespace {

// A scene that logs its life into the kit's call log, so its calls interleave
// with the frame's kit calls, and runs a script of actions by frame.
class ProbeScene : public Scene::BaseScene {
public:
    using Action = std::function<void(ProbeScene&, int frame)>;
    ProbeScene(kit::headless::HeadlessBackend& kit, std::string name, Action action = {})
        : kit_(kit), name_(std::move(name)), action_(std::move(action)) {}
    // This mark shows when the loop frees the scene.
    ~ProbeScene() override { Mark("Delete"); }
    void Start() override {
        Mark("Start");
        layer_ = new Viewport();  // the fade only advances while the root has a child
    }
    void Update() override {
        // Counted before the action runs, so the first Update passes frame 1.
        ++frame_;
        Mark("Update");
        if (action_) action_(*this, frame_);
    }
    void End() override {
        Mark("End");
        delete layer_;
        layer_ = nullptr;
    }
    void Mark(const std::string& what) { kit_.Mark(name_ + ":" + what); }
    int frame() const { return frame_; }

private:
    kit::headless::HeadlessBackend& kit_;
    std::string name_;
    Action action_;
    Viewport* layer_ = nullptr;
    int frame_ = 0;
};

class SceneLoop : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        kit().closeAfterPumps = 500;  // a regression ends instead of hanging
    }
    std::vector<std::string> SceneOps() const {
        std::vector<std::string> ops;
        for (const auto& c : const_cast<SceneLoop*>(this)->kit().calls)
            if (c.op.find(':') != std::string::npos || c.op == "Flip" || c.op == "ProcessMessages")
                ops.push_back(c.op);
        return ops;
    }
    int IndexOf(const std::string& op) const {
        auto ops = SceneOps();
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i] == op) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(SceneLoop, FrameOrderAndEndingWithoutSuccessor) {
    RunScenes(new ProbeScene(kit(), "A", [](ProbeScene& s, int frame) {
        if (frame == 2) s.SetNextScene(nullptr);
    }));
    // Each frame is Flip, ProcessMessages, then Update. SetNextScene(nullptr) in frame 2's Update
    // ends the loop with End then Delete and no further frame.
    const std::vector<std::string> expected = {
        "A:Start", "Flip", "ProcessMessages", "A:Update", "Flip", "ProcessMessages", "A:Update", "A:End", "A:Delete"};
    EXPECT_EQ(SceneOps(), expected);
    // The loop leaves no graphics root behind.
    EXPECT_EQ(g_graphics, nullptr);
}

TEST_F(SceneLoop, CallbackRunsInTheFirstFrameTheFadeIsCompleteAndUpdateFollows) {
    int callbackFrame = -1;
    ProbeScene* scene = nullptr;
    scene = new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        if (frame == 1) {
            s.FadeScreen(0, 255, 5, true);
            s.SetFadeCallback([&] {
                // frame() still holds the previous frame's count when the callback runs, hence the
                // + 1.
                callbackFrame = scene->frame() + 1;  // runs before this frame's Update
                scene->Mark("Callback");
                scene->SetNextScene(nullptr);
            });
            EXPECT_TRUE(s.IsLocked());
        }
    });
    RunScenes(scene);
    // Set in frame 1; the fade steps in the draws of frames 2..6.
    EXPECT_EQ(callbackFrame, 6);
    // Exactly one op lies between the callback and End, and it is that frame's Update.
    EXPECT_EQ(IndexOf("A:Callback") + 1, IndexOf("A:End") - 1);  // Update ran after the callback
}

TEST_F(SceneLoop, ZeroFrameFadeFiresInTheNextFrame) {
    int callbackFrame = -1;
    ProbeScene* scene = nullptr;
    scene = new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        if (frame == 3) {
            // A fade over zero frames still waits one frame before its callback.
            s.FadeScreen(255, 255, 0, true);
            s.SetFadeCallback([&] {
                callbackFrame = scene->frame() + 1;
                scene->SetNextScene(nullptr);
            });
        }
    });
    RunScenes(scene);
    EXPECT_EQ(callbackFrame, 4);
}

TEST_F(SceneLoop, EmptyCallbackLeavesTheSceneRunningLocked) {
    bool stillLocked = false;
    RunScenes(new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        if (frame == 1) {
            s.FadeScreen(0, 255, 2, true);
            // With no callback the fade completes, yet nothing takes the scene out of its locked
            // state.
            s.SetFadeCallback(nullptr);
        }
        if (frame == 10) {
            stillLocked = s.IsLocked() && s.changeState() == 2;
            s.SetNextScene(nullptr);
        }
    }));
    EXPECT_TRUE(stillLocked);
}

TEST_F(SceneLoop, ClosingTheWindowDuringAFadeEndsOnceWithoutCallback) {
    // The window closes after three updates, in the middle of the 30-frame fade.
    kit().closeAfterPumps = 4;
    bool callbackRan = false;
    RunScenes(new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        if (frame == 1) {
            s.FadeScreen(0, 255, 30, true);
            s.SetFadeCallback([&] { callbackRan = true; });
        }
    }));
    // Closing skips the pending callback, while the scene is still ended and deleted exactly once.
    EXPECT_FALSE(callbackRan);
    EXPECT_EQ(kit().Count("A:End"), 1);
    EXPECT_EQ(kit().Count("A:Update"), 3);
    EXPECT_EQ(kit().Count("A:Delete"), 1);
}

TEST_F(SceneLoop, SuccessorStartsAfterThePredecessorIsDeleted) {
    ProbeScene* first = nullptr;
    first = new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        if (frame == 1) {
            s.FadeScreen(0, 255, 1, true);
            s.SetFadeCallback([&] {
                // The successor is set from inside the fade callback; B's own check shows it
                // starts unlocked.
                first->SetNextScene(new ProbeScene(kit(), "B", [](ProbeScene& b, int f) {
                    EXPECT_FALSE(b.IsLocked());
                    if (f == 1) b.SetNextScene(nullptr);
                }));
            });
        }
    });
    RunScenes(first);
    const int endA = IndexOf("A:End"), deleteA = IndexOf("A:Delete"), startB = IndexOf("B:Start");
    ASSERT_GE(endA, 0);
    EXPECT_LT(endA, deleteA);
    EXPECT_LT(deleteA, startB);
    EXPECT_EQ(kit().Count("B:Update"), 1);
    EXPECT_EQ(kit().Count("B:Delete"), 1);
}

TEST_F(SceneLoop, ReentranceIsRefusedAndTheRefusedSceneFreed) {
    RunScenes(new ProbeScene(kit(), "A", [&](ProbeScene& s, int frame) {
        // A second scene may not run while A runs: its Run returns nullptr and it never starts.
        ProbeScene other(kit(), "Other");
        EXPECT_EQ(other.Run(), nullptr);
        Module_Graphics* const root = g_graphics;
        // Both calls come from inside the running loop and are refused; the scene passed in is
        // deleted without being started.
        RunScenes(nullptr);
        RunScenes(new ProbeScene(kit(), "Inner"));
        EXPECT_EQ(g_graphics, root) << "the running loop keeps its graphics root";
        if (frame == 1) s.SetNextScene(nullptr);
    }));
    EXPECT_EQ(kit().Count("Other:Start"), 0);
    EXPECT_EQ(kit().Count("Inner:Start"), 0);
    EXPECT_EQ(kit().Count("Inner:Delete"), 1) << "refused, yet not leaked";
    EXPECT_EQ(kit().Count("A:Update"), 1);
}

TEST_F(SceneLoop, SceneReleasesItsImagesWhenDeletedEvenAfterAClose) {
    kit().closeAfterPumps = 1;
    auto* scene = new ProbeScene(kit(), "A");
    // Both handles, -1 included, are released in the order they were given when the scene is
    // deleted, even though the window closed after the first frame.
    scene->AutoDelete(-1);
    scene->AutoDelete(7);
    RunScenes(scene);
    std::vector<double> released;
    for (const auto& c : kit().calls)
        if (c.op == "DeleteImage") released.push_back(c.args[0]);
    EXPECT_EQ(released, (std::vector<double>{-1, 7}));
}
