// The level-editor command: one copy of the template in the open scene, then only the warning.
#include <gtest/gtest.h>

#include "game/frame/LevelEditor.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

constexpr const char* Warning = "You already have an Level Editor Manager --Quillfen--";

class LevelEditorCommand : public ::testing::Test {
protected:
    void Load(bool withTemplate) {
        world.LoadScene([this, withTemplate](eng::Engine& e, eng::Scene&) {
            editor = &e.CreateObject("LevelEditor").AddComponent<LevelEditor>();
            if (withTemplate) editor->levelEditorManager = &e.CreateTemplate("LevelEditorManager");
        });
        editor->OnValidate();   // the template was set, as the scene editor reports a change
    }
    int Placed() {
        int n = 0;
        const eng::Scene& scene = world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) n += scene.Root(i).Name() == LevelEditor::PlacedName;
        return n;
    }

    eng::test::TestWorld world;
    LevelEditor* editor = nullptr;
};

TEST_F(LevelEditorCommand, PlacesOneCopyThenOnlyWarns) {
    Load(true);
    eng::SceneObject* placed = LevelEditor::CreateLevelEditorManager();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Name(), LevelEditor::PlacedName);
    EXPECT_FALSE(world.log().Contains(Warning));

    placed->SetActive(false);   // a hidden copy is still in the scene
    EXPECT_EQ(LevelEditor::CreateLevelEditorManager(), nullptr);
    EXPECT_EQ(world.log().Count(Warning), 1u);
    EXPECT_EQ(Placed(), 1);
}

TEST_F(LevelEditorCommand, WithoutATemplateNothingIsPlacedAndTheLogSaysSo) {
    Load(false);
    EXPECT_EQ(LevelEditor::CreateLevelEditorManager(), nullptr);
    EXPECT_EQ(world.log().Count("no level editor manager template is set"), 1u);
    EXPECT_EQ(Placed(), 0);
}

}  // namespace
}  // namespace game
