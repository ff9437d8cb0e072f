// Scene files hold the camera, renderer, physics, navigation and audio components with their
// fields and assets: assets by name are shared, inline ones defined, and a written tree reads
// back to the same file.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_file.h"

namespace engine {
namespace {

const char* kRoom = R"({ "roots": [
  { "name": "Room", "children": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -4],
      "components": [ { "type": "Camera", "fieldOfView": 50, "orthographic": false,
                        "cullingMask": 257, "clearFlags": 2, "backgroundColor": [0, 0, 0, 0] } ] },
    { "name": "Table", "position": [0, 0, 3],
      "components": [
        { "type": "MeshFilter", "sharedMesh": { "name": "TableMesh",
            "vertices": [[-1, 0, -1], [1, 1, 1]] } },
        { "type": "MeshRenderer", "materials": [
            { "name": "Oak", "shader": "Standard",
              "colors": [ { "name": "_Color", "value": [1, 0.5, 0, 1] } ],
              "textures": [ { "name": "_MainTex", "texture": { "name": "OakTex", "width": 64,
                                                               "height": 64 },
                              "offset": [0.5, 0] } ],
              "keywords": ["ELIPSE"] },
            "Oak" ] },
        { "type": "BoxCollider" },
        { "type": "NavMeshObstacle", "size": [2, 1, 2], "carving": true } ] },
    { "name": "Lamp", "position": [2, 0, 3],
      "components": [
        { "type": "SphereCollider", "radius": 0.25, "isTrigger": true },
        { "type": "BoxCollider", "size": [0.5, 2, 0.5], "enabled": false },
        { "type": "AudioSource", "clip": { "name": "Hum", "length": 3.5 }, "loop": true,
          "volume": 0.5, "spatialBlend": 1,
          "outputAudioMixerGroup": { "name": "Sfx", "audioMixer": { "name": "Master",
            "parameters": [ { "name": "sfxVolume", "value": -80 } ] } } },
        { "type": "ParticleSystem", "duration": 2, "loop": false, "playOnAwake": false },
        { "type": "Animator", "speed": 0.5,
          "parameters": [ { "name": "on", "type": 4 } ], "layers": [ { "name": "Base" } ] },
        { "type": "ShineEffect" } ] },
    { "name": "Floor",
      "components": [ { "type": "NavArea", "size": [10, 0, 10] },
                      { "type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]],
                        "startWidth": 0.1 } ] } ] } ] })";

TEST(RenderSceneFields, ARoomReadsWritesAndReadsBack) {
  nlohmann::json file = nlohmann::json::parse(kRoom);
  ObjectTree tree = readObjectTree(file, nullptr);
  ASSERT_EQ(tree.roots.size(), 1u);
  activateObjectTree(tree);
  Transform* room = tree.roots[0]->transform();

  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_EQ(camera->cullingMask, 257);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);

  GameObject* table = room->find("Table")->gameObject();
  MeshRenderer* renderer = table->getComponent<MeshRenderer>();
  ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
  std::shared_ptr<Material> oak = renderer->sharedMaterials()[0];
  EXPECT_EQ(renderer->sharedMaterials()[1], oak);  // the same asset by name
  EXPECT_EQ(AssetLibrary<Material>::find("Oak"), oak);
  EXPECT_TRUE(oak->color().equals(Color(1, 0.5f, 0, 1)));
  EXPECT_EQ(oak->mainTexture()->width(), 64);
  EXPECT_EQ(oak->mainTextureOffset(), Vector2(0.5f, 0));
  EXPECT_TRUE(oak->isKeywordEnabled("ELIPSE"));
  EXPECT_EQ(oak->shader(), Shader::find("Standard"));
  // The box without a size fits the table's mesh.
  BoxCollider* tableBox = table->getComponent<BoxCollider>();
  EXPECT_EQ(tableBox->size(), Vector3(2, 1, 2));
  EXPECT_EQ(tableBox->bounds().center, Vector3(0, 0.5f, 3));

  GameObject* lamp = room->find("Lamp")->gameObject();
  EXPECT_TRUE(lamp->getComponent<SphereCollider>()->isTrigger);
  EXPECT_FALSE(lamp->getComponents<BoxCollider>()[0]->enabled());
  EXPECT_EQ(lamp->getComponents<BoxCollider>()[0]->size(), Vector3(0.5f, 2, 0.5f));
  AudioSource* hum = lamp->getComponent<AudioSource>();
  EXPECT_TRUE(hum->isPlaying());  // played on awake
  EXPECT_EQ(hum->clip->length, 3.5f);
  float sfx = 0.0f;
  ASSERT_TRUE(hum->outputAudioMixerGroup->audioMixer->getFloat("sfxVolume", sfx));
  EXPECT_EQ(sfx, -80.0f);
  EXPECT_FALSE(lamp->getComponent<ParticleSystem>()->isPlaying());
  EXPECT_EQ(lamp->getComponent<Animator>()->getLayerIndex("Base"), 0);

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Ray(Vector3(0, 0.5f, 0), Vector3::forward), hit));
  EXPECT_EQ(hit.collider, tableBox);
  NavMeshHit ground;
  EXPECT_TRUE(NavMesh::samplePosition({0, 0, 2.2f}, ground, 3.0f, NavMesh::AllAreas));
  EXPECT_EQ(ground.position.z, 2.0f);  // off the carved table, onto its rim
  EXPECT_EQ(room->find("Floor")->gameObject()->getComponent<LineRenderer>()->positionCount(), 2);

  nlohmann::json written = writeObjectTree({tree.roots[0]});
  ObjectTree again = readObjectTree(written, nullptr);
  activateObjectTree(again);
  EXPECT_EQ(writeObjectTree({again.roots[0]}), written);
}

}  // namespace
}  // namespace engine
