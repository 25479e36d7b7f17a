// What the tools write is what the game's loader reads: the compiled samples are loaded,
// instantiated, run and released through the level loader without one console line.
#include "../content/content_scene.h"
#include "tool_run.h"

#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "loader/nodes/joint.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

TEST(LoaderRoundTrip, CompiledSamplesLoadRunAndReleaseCleanly) {
    ScratchDir dir;
    ToolResult built = buildSample(dir.path(), {fixture("levels/Stillo_Lvl_W01_001.svg"), fixture("levels/ParallaxWorld09.svg")});
    ASSERT_EQ(built.status, 0) << built.output;
    ContentScene scene(dir.path());
    platform::ConsoleCapture capture;

    auto level = KappelLoader::initWithContentOfFile("Stillo_Lvl_W01_001.pkps");
    ASSERT_TRUE(level->isLoaded());
    level->instantiateSprites();
    level->removeBackgroundColor();
    for (const char* name : {"Cell", "Blob", "Hero_Lid_8", "Spiral", "SpiralWhite", "Button", "Door", "Wedge"}) {
        EXPECT_NE(level->spriteWithUniqueName(name), nullptr) << name;
    }
    // Bodies where the source gives them: the sheet's, the walls', none for the eye.
    for (const char* name : {"Cell", "Blob", "Spiral", "Door", "Wedge"}) {
        EXPECT_TRUE(scene.world.bodyExists(level->spriteWithUniqueName(name)->body())) << name;
    }
    EXPECT_FALSE(scene.world.bodyExists(level->spriteWithUniqueName("Hero_Lid_8")->body()));
    EXPECT_EQ(level->spriteWithUniqueName("Cell")->kpFixtures.size(), 2u);
    EXPECT_EQ(level->spritesWithTag(TRAP_BUTTON).size(), 1u);
    KPJoint* hinge = level->jointWithUniqueName("WedgeHinge");
    ASSERT_NE(hinge, nullptr);
    EXPECT_FALSE(hinge->physicsJoint.isNull());
    EXPECT_EQ(hinge->kpSpriteA(), level->spriteWithUniqueName("Wedge"));
    EXPECT_NE(level->bezierWithUniqueName("DoorPath"), nullptr);
    EXPECT_EQ(level->spriteWithUniqueName("Door")->pathUniqueName(), "DoorPath");

    auto background = KappelLoader::initWithContentOfFile("ParallaxWorld09.pkps");
    ASSERT_TRUE(background->isLoaded());
    background->instantiateSprites();
    background->removeBackgroundColor();
    EXPECT_NE(background->parallaxWithUniqueName("Parallax_1"), nullptr);
    EXPECT_NE(background->spriteWithUniqueName("Licht"), nullptr);
    EXPECT_TRUE(background->hasPhysicBoundaries());

    scene.runFrames(60);
    level->release();
    background->release();
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

}  // namespace
