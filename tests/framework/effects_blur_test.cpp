// The camera blur pass (values set before the first render, the exact commands, off records
// nothing) and the dialog backdrop routine and grab texture.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/routine.h"
#include "framework/effects/blur_effect.h"
#include "framework/effects/ui_blur.h"

using engine::CommandBuffer;
using engine::RenderCommand;

namespace {

// One expected command, cut down to the fields compared. For commands that aren't blits, source
// holds the sample, texture or variable name, and a pass of -1 stands for no shader pass.
struct Cmd {
  RenderCommand::Kind kind;
  std::string source;
  std::string destination;
  int pass;
};

BlurEffect* blurCamera() {
  engine::Device::setScreenSize(1280, 720);
  engine::GameObject* object = engine::GameObject::create("Main Camera");
  object->addComponent<engine::Camera>();
  BlurEffect* blur = object->addComponent<BlurEffect>();
  // The shader has to be in place before the first render, because the pass and its material are
  // made then.
  blur->blurShader = engine::Shader::find("Blur");
  return blur;
}

}  // namespace

TEST(BlurEffect, ValuesSetBeforeTheFirstRenderReachThePassWithTheExactCommands) {
  BlurEffect* blur = blurCamera();
  blur->set(true, 0.6f);
  // No pass exists before a render, so set can only store its values in the component. They are
  // handed to the pass when it is made.
  EXPECT_EQ(blur->pass, nullptr);
  engine::Host::step();
  ASSERT_NE(blur->pass, nullptr);
  EXPECT_TRUE(blur->pass->isEnabled);
  EXPECT_FLOAT_EQ(blur->pass->strength, 0.6f);
  EXPECT_EQ(blur->pass->material->shader(), engine::Shader::find("Blur"));
  // The strength is a global shader value, and it still holds after the frame has been rendered.
  EXPECT_EQ(engine::Shader::getGlobalFloat("_BlurStrength"), 0.6f);

  const auto* camera = blur->getComponent<engine::Camera>();
  ASSERT_EQ(camera->lastRender().commandBuffers.size(), 1u);
  const CommandBuffer& buffer = camera->lastRender().commandBuffers[0];
  EXPECT_EQ(buffer.name(), "Blur pass");
  using K = RenderCommand::Kind;
  // Order matters here: both temporaries must exist before anything is copied into them, and the
  // strength must be set before the blurring blits that follow.
  std::vector<Cmd> expected = {{K::BeginSample, "Blur pass", "", -1},
                               {K::GetTemporary, "_ScreenCopy1", "", -1},
                               {K::GetTemporary, "_ScreenCopy2", "", -1},
                               {K::Blit, engine::CAMERA_TARGET, "_ScreenCopy1", -1},
                               {K::SetGlobalFloat, "_BlurStrength", "", -1}};
  // Each round goes from the first copy to the second with pass 1 and back with pass 2, so the
  // result is in the first copy again after any number of rounds.
  for (int round = 0; round < 6; ++round) {
    expected.push_back({K::Blit, "_ScreenCopy1", "_ScreenCopy2", 1});
    expected.push_back({K::Blit, "_ScreenCopy2", "_ScreenCopy1", 2});
  }
  // The blurred picture goes back to the camera before the temporaries are released. In all there
  // are 5 + 12 + 4 = 21 commands.
  expected.push_back({K::Blit, "_ScreenCopy1", engine::CAMERA_TARGET, -1});
  expected.push_back({K::ReleaseTemporary, "_ScreenCopy1", "", -1});
  expected.push_back({K::ReleaseTemporary, "_ScreenCopy2", "", -1});
  expected.push_back({K::EndSample, "Blur pass", "", -1});
  // An assertion that stops the test, since the loop below indexes the recorded commands by the
  // expected count.
  ASSERT_EQ(buffer.commands().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RenderCommand& command = buffer.commands()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(command.kind, expected[i].kind);
    EXPECT_EQ(command.source, expected[i].source);
    EXPECT_EQ(command.destination, expected[i].destination);
    EXPECT_EQ(command.pass, expected[i].pass);
    if (command.kind == K::Blit) {
      // Only the twelve blurring blits use the pass's material. The copies from and to the camera
      // are plain and carry none.
      EXPECT_EQ(command.material, expected[i].pass >= 0 ? blur->pass->material : nullptr);
    }
    if (command.kind == K::SetGlobalFloat) {
      EXPECT_FLOAT_EQ(command.value, 0.6f);
    }
  }
}

TEST(BlurEffect, SwitchedOffTheNextFrameRecordsNothing) {
  BlurEffect* blur = blurCamera();
  blur->set(true, 1.0f);
  engine::Host::step();
  // Kept as a plain pointer to show later that switching off reuses the same pass object.
  BlurPass* pass = blur->pass.get();
  blur->set(false, 0.3f);
  // Stored in the pass at once, which is kept.
  EXPECT_FALSE(pass->isEnabled);
  EXPECT_FLOAT_EQ(pass->strength, 0.3f);
  engine::Host::step();
  EXPECT_EQ(blur->pass.get(), pass);
  EXPECT_TRUE(blur->getComponent<engine::Camera>()->lastRender().commandBuffers.empty());
  // The camera did render a second time, so the empty buffer list comes from the effect being off
  // and not from a skipped frame.
  EXPECT_EQ(blur->getComponent<engine::Camera>()->renderCount(), 2);
}

TEST(UIBlur, GrabActivatesTheBackdropAsItStarts) {
  engine::GameObject* menu = engine::GameObject::create("Menu");
  engine::GameObject* backdrop = engine::GameObject::create("Blur", menu->transform());
  // Off to begin with, so that finding it active can only be the work of the routine.
  backdrop->setActive(false);
  engine::startRoutine(*menu->transform(), UIBlur::grab(backdrop, 8));
  // No host step comes before this check: starting the routine already runs it, here through to
  // its end, so none is left running.
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_EQ(engine::runningRoutines(), 0);
  // A backdrop gone before the routine starts is skipped.
  engine::GameObject* gone = engine::GameObject::create("Gone");
  // Creating the routine doesn't run its body, so the object can still vanish before the start.
  engine::Routine late = UIBlur::grab(gone, 8);
  // Destroyed at once and not at the end of the frame, so the routine finds it gone when it
  // starts.
  engine::destroyImmediate(gone);
  engine::startRoutine(*menu->transform(), std::move(late));
  EXPECT_EQ(engine::runningRoutines(), 0);
}

TEST(UIBlur, InitKeepsTheTextureOfTheScreenSizeAndRemakesItAfterAChange) {
  engine::Device::setScreenSize(800, 600);
  UIBlur::init();
  ASSERT_NE(UIBlur::blurMaterial, nullptr);
  EXPECT_EQ(UIBlur::blurMaterial->shader(), engine::Shader::find("Hidden/Blur"));
  auto material = UIBlur::blurMaterial;
  // Held on to so that later calls to init can be checked for keeping or replacing this very
  // texture.
  auto first = UIBlur::grabbedTexture;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 800);
  EXPECT_EQ(first->height(), 600);
  EXPECT_EQ(first->depth(), 0);
  EXPECT_EQ(first->format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(first->filterMode(), engine::FilterMode::Bilinear);

  first->create();
  UIBlur::init();
  EXPECT_EQ(UIBlur::grabbedTexture, first);
  // The sides are swapped and the pixel count stays the same, so a check by area would miss the
  // change. Width and height have to be compared.
  engine::Device::setScreenSize(600, 800);
  UIBlur::init();
  // Only the texture depends on the screen size; the material is made once and kept.
  EXPECT_EQ(UIBlur::blurMaterial, material);
  EXPECT_NE(UIBlur::grabbedTexture, first);
  // Replacing the texture releases the old one, exactly once. The earlier init at the same size
  // must not have released it.
  EXPECT_EQ(first->releaseCount(), 1);
  EXPECT_EQ(UIBlur::grabbedTexture->width(), 600);
  EXPECT_EQ(UIBlur::grabbedTexture->height(), 800);
}
