// A session on a store that cannot save (a full disk): the level shows "SAVING PAUSED: DISK
// FULL" near the top until the store's own retry saves everything, and a session that ends
// with changes still unsaved says so, for the run's exit code.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/common/GameSession.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Label.h"
#include "tests/engine/store/FakeStoreMedium.h"

namespace {

using eng::test::FakeJournal;
using eng::test::FakeStoreMedium;
using eng::test::Fault;

constexpr float Frame = 1.0f / 60.0f;

struct FullDiskSession {
    std::shared_ptr<FakeJournal> journal = std::make_shared<FakeJournal>();
    std::unique_ptr<app::GameSession> session;

    FullDiskSession() {
        journal->replaceFault = Fault::NoSpace;   // not even an empty store fits
        journal->appendFault = Fault::NoSpace;
        app::AppOptions options;
        options.headless = true;
        testing::internal::CaptureStderr();
        session = std::make_unique<app::GameSession>(options, nullptr, nullptr,
                                                     std::make_unique<FakeStoreMedium>(journal));
        testing::internal::GetCapturedStderr();
        std::string error;
        EXPECT_TRUE(session->Start(error)) << error;
    }
    void Run(int frames) {
        for (int n = 0; n < frames; ++n) session->Engine().Tick(Frame);
    }
    // The notice's panel in the level scene, or null before the level loads.
    eng::SceneObject* Notice() {
        eng::SceneObject* root = session->Engine().FindByName("SavingNotice");
        return root ? root->FindChild("Panel") : nullptr;
    }
};

TEST(SavingPaused, TheLevelSaysSoUntilTheStoreSavesAgain) {
    FullDiskSession run;
    run.Run(120);
    ASSERT_EQ(run.session->Store().GetSaveState(), eng::SettingsStore::SaveState::PausedNoSpace);
    eng::SceneObject* notice = run.Notice();
    ASSERT_NE(notice, nullptr) << "the level scene holds the notice";
    EXPECT_TRUE(notice->IsActiveInHierarchy());
    eng::SceneObject* text = notice->FindChild("Text");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetComponent<eng::Label>(), nullptr);
    EXPECT_EQ(text->GetComponent<eng::Label>()->Text(), "SAVING PAUSED: DISK FULL");

    run.journal->replaceFault = Fault::None;
    run.journal->appendFault = Fault::None;
    testing::internal::CaptureStderr();
    run.Run(static_cast<int>(eng::SettingsStore::RetrySeconds / Frame) + 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("settings: saving resumed"), std::string::npos);
    EXPECT_EQ(run.session->Store().GetSaveState(), eng::SettingsStore::SaveState::Saved);
    EXPECT_FALSE(notice->IsActiveInHierarchy()) << "gone once saved";
    EXPECT_TRUE(run.journal->exists);
    EXPECT_TRUE(run.session->End());
}

TEST(SavingPaused, ASessionThatEndsWithChangesUnsavedSaysTheyAreLost) {
    FullDiskSession run;
    run.Run(30);
    eng::LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run.session->End());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("the changes made since saving paused are lost"), std::string::npos) << stderrText;
    EXPECT_FALSE(run.session->End()) << "ended once; the answer stays";
}

}  // namespace
