/*
 * Pins the exact text that RoomDigest gives for hashes, floats and scene objects, since rooms are
 * compared by that text and a change of format would look like a changed room. Hashes and float
 * patterns are checked by themselves; the object walk then uses the same patterns for positions
 * and rotations. The last checks tie the paths read from single objects to the steps the walk
 * writes.
 */
#include "match/room_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

TEST(RoomDigest, Fnv1a64KnownVectors) {
  // The last text needs its length given, as a string_view made from the bare literal would stop
  // at the zero byte.
  const std::pair<std::string_view, std::uint64_t> cases[] = {
      {"", 0xcbf29ce484222325ull},
      {"a", 0xaf63dc4c8601ec8cull},
      {"foobar", 0x85944171f73967e8ull},
      {std::string_view("\xff\x00", 2), 0x0a99a607b6f60beaull},  // bytes are unsigned, a zero byte counts
  };
  for (const auto& [text, hash] : cases) {
    EXPECT_EQ(RoomDigest::fnv1a64(text), hash) << text;
  }
  EXPECT_EQ(RoomDigest::hashText(0xcbf29ce484222325ull), "cbf29ce484222325");
  // Small values are padded with zeros to sixteen digits.
  EXPECT_EQ(RoomDigest::hashText(0x1ull), "0000000000000001");
}

TEST(RoomDigest, FloatsAreTheirBitPatterns) {
  // For example, -2.5 is -1.25 x 2: the sign bit, exponent 127 + 1 and fraction 0.25 give
  // c0200000.
  const std::pair<float, const char*> cases[] = {
      {1.0f, "3f800000"},
      {0.0f, "00000000"},
      {-0.0f, "80000000"},  // apart from 0
      {0.1f, "3dcccccd"},
      {-2.5f, "c0200000"},
      {std::numeric_limits<float>::denorm_min(), "00000001"},
      {std::numeric_limits<float>::infinity(), "7f800000"},
      {std::nextafter(1.0f, 2.0f), "3f800001"},  // one ulp shows
  };
  for (const auto& [value, bits] : cases) EXPECT_EQ(RoomDigest::floatBits(value), bits) << value;
}

TEST(RoomDigest, ObjectWalkIsDepthFirstWithSiblingIndicesAndInactiveObjects) {
  GameObject* room = GameObject::create("Room");
  GameObject* rig = GameObject::create("Rig", room->transform());
  rig->transform()->setLocalPosition(Vector3(1, 2, 0));
  GameObject* cam = GameObject::create("Cam", rig->transform());
  cam->transform()->setLocalPosition(Vector3(0, 0.5f, -1));
  GameObject* twin = GameObject::create("Rig", room->transform());  // same name, told apart by index
  twin->setActive(false);
  twin->transform()->setLocalRotation(Quaternion(0, 1, 0, 0));
  GameObject* marker = GameObject::create("Marker");
  marker->transform()->setLocalPosition(Vector3(-1, 0, 0));

  std::string out;
  // Roots are numbered by their place in this list, hence Marker[1]. World positions add up along
  // the parents: Cam is at (1, 2, 0) + (0, 0.5, -1) = (1, 2.5, -1), written 3f800000 40200000
  // bf800000. Rotations are written x, y, z, w, so identity ends in 3f800000.
  RoomDigest::writeObjects(out, {room, marker});
  const std::string zero3 = "00000000 00000000 00000000";
  const std::string identity = "00000000 00000000 00000000 3f800000";
  EXPECT_EQ(out, "Room[0] active local " + zero3 + " rot " + identity + " world " + zero3 + "\n" +
                     "Room[0]/Rig[0] active local 3f800000 40000000 00000000 rot " + identity +
                     " world 3f800000 40000000 00000000\n" +
                     "Room[0]/Rig[0]/Cam[0] active local 00000000 3f000000 bf800000 rot " + identity +
                     " world 3f800000 40200000 bf800000\n" +
                     "Room[0]/Rig[1] inactive local " + zero3 + " rot 00000000 3f800000 00000000 00000000 world " +
                     zero3 + "\n" + "Marker[1] active local bf800000 00000000 00000000 rot " + identity +
                     " world bf800000 00000000 00000000\n");

  // A path read from the object itself names the same steps, the root by its place in its scene.
  const std::string root = "Room[" + std::to_string(room->transform()->getSiblingIndex()) + "]";
  EXPECT_EQ(RoomDigest::objectPath(cam), root + "/Rig[0]/Cam[0]");
  EXPECT_EQ(RoomDigest::objectPath(twin), root + "/Rig[1]");
  // A null object or component still gives a word, so an unset reference can be written down.
  EXPECT_EQ(RoomDigest::objectPath(nullptr), "null");
  EXPECT_EQ(RoomDigest::componentPath(cam->transform()), root + "/Rig[0]/Cam[0]:Transform");
  EXPECT_EQ(RoomDigest::componentPath(nullptr), "null");
}
