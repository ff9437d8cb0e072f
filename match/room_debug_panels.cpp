/*
 * Draws two immediate-mode debug panels: a quest tree with a row of compartments below it, and a
 * scrolling list of puzzles to choose from. The tree is laid out on its first draw, and the
 * positions are stored in its nodes for later passes. Button clicks are handled in the pass that
 * draws them: the tree panel logs the label, the selector hands the chosen id back to its caller.
 * Both panels change the shared GUI skin while drawing and put the old values back before
 * returning.
 */
#include "match/room_debug_panels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/rect.h"
#include "match/room.h"

namespace {

using engine::DebugGui;
using engine::Rect;
using engine::Vector2;

float guiScreenWidth() { return static_cast<float>(engine::Device::screenWidth()); }
float guiScreenHeight() { return static_cast<float>(engine::Device::screenHeight()); }

// A line of that width from `from` to `to`: a unit texture stretched along it and turned to its
// angle around its start.
void drawGuiLine(const Vector2& from, const Vector2& to, const engine::Color& color, float width) {
  // Scaling and rotating change the GUI's current matrix, so without this copy every later control
  // would be stretched and turned too.
  const engine::GuiMatrix saved = DebugGui::matrix();
  const engine::Color savedColor = DebugGui::color();
  const Vector2 along = to - from;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  DebugGui::setColor(color);
  DebugGui::scaleAroundPivot(Vector2(length, width), from);
  // From (0, 0) to (30, 40) the texture is stretched to 50 and turned by about 53 degrees. atan2
  // also copes with vertical lines, where a plain division would be by zero.
  DebugGui::rotateAroundPivot(std::atan2(along.y, along.x) * engine::Mathf::Rad2Deg, from);
  DebugGui::drawTexture(Rect(from.x, from.y, 1.0f, 1.0f));
  DebugGui::setMatrix(saved);
  DebugGui::setColor(savedColor);
}

std::string compartmentLabel(const Compartment& compartment) {
  std::string label = "Groups: " + std::to_string(compartment.possibleGroups ? compartment.possibleGroups->size() : 0) +
                      "\r\nMax nodes:" + std::to_string(compartment.maxNodes);
  // Each node after an empty line.
  for (std::size_t k = 0; k < compartment.questNodes.size(); ++k) {
    const std::shared_ptr<QuestNode>& node = compartment.questNodes[k];
    // A null node adds only its empty line, and the numbers of the nodes after it still match
    // their index.
    label += "\r\n\r\n" + (node ? Room::getQuestNodeString(*node, std::to_string(k) + ":") : std::string());
  }
  return label;
}

}  // namespace

// Nodes must be non-null and sorted by level, starting at 0 without gaps, because a column is
// counted as a run of equal levels. An empty tree gives one column of zero nodes.
void layOutQuestTree(DisplayQuestTree& tree) {
  std::vector<int> columns;  // the node count of each level
  int level = 0;
  int run = 0;
  for (const std::shared_ptr<DisplayQuestNode>& node : tree.nodes) {
    if (node->treeLevel != level) {
      columns.push_back(run);
      run = 0;
      level = node->treeLevel;
    }
    ++run;
  }
  columns.push_back(run);
  // The tallest column sets the node height, the last one included: nodes always fit the area.
  const int largest = std::max(1, *std::max_element(columns.begin(), columns.end()));
  const float w = guiScreenWidth();
  const float h = guiScreenHeight();
  const float areaWidth = (w - 5.0f) - 5.0f;
  const float areaHeight = (0.8f * h - 5.0f) - 0.1f * h;
  const auto count = static_cast<float>(columns.size());
  // With an area 1000 wide and 4 columns, a node is 175 wide and the gap 75, which grows to 100
  // below: 4 * 175 + 3 * 100 = 1000.
  tree.nodeWidth = 0.7f * areaWidth / count;
  float gap = 0.3f * areaWidth / count;
  // Spread over the gaps between columns, so that the last column ends at the area's edge; one
  // column has no gap to spread over.
  if (columns.size() > 1) gap += gap / (count - 1.0f);
  tree.nodeHeight = 0.6f * areaHeight / static_cast<float>(largest);
  std::vector<int> placed(columns.size(), 0);
  for (const std::shared_ptr<DisplayQuestNode>& node : tree.nodes) {
    const int l = node->treeLevel;
    // Levels 0, 0, 2 make only two columns, so level 2 has none; that node is logged and keeps the
    // position it had.
    if (l < 0 || l >= static_cast<int>(columns.size())) {
      engine::logError("Quest node display: level " + std::to_string(l) + " is out of order");
      continue;
    }
    const int hth = ++placed[static_cast<std::size_t>(l)];
    const auto n = static_cast<float>(columns[static_cast<std::size_t>(l)]);
    // Equal space above, between and below the nodes of a column. With a height of 600 and a
    // largest column of 3, nodes are 120 high: three leave margins of 60, a single one is centred
    // with 240.
    const float m = (areaHeight - n * tree.nodeHeight) / (n + 1.0f);
    node->pos = Vector2(5.0f + static_cast<float>(l) * (tree.nodeWidth + gap),
                        0.1f * h + m + static_cast<float>(hth - 1) * (m + tree.nodeHeight));
  }
  // Later passes skip the layout while this is set, so positions keep the screen size they were
  // computed for.
  tree.graphDataCollected = true;
}

void drawGeneratorPanel(DisplayQuestTree& tree, const CompartmentList& compartments) {
  const float w = guiScreenWidth();
  const float h = guiScreenHeight();
  const bool wasEnabled = DebugGui::enabled();
  // Disabled only for the backdrop field, so that it takes no typing; the buttons drawn after it
  // need the earlier state back.
  DebugGui::setEnabled(false);
  DebugGui::textField(Rect(0.0f, 0.0f, w, h), "");
  DebugGui::setEnabled(wasEnabled);
  if (!tree.graphDataCollected) layOutQuestTree(tree);

  engine::GuiStyle& button = DebugGui::skin().button;
  const bool wordWrap = button.wordWrap;
  button.wordWrap = true;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const DisplayQuestNode& node = *tree.nodes[i];
    const std::string label =
        node.str + "\nnumber: " + std::to_string(i) + "\ndepth: " + std::to_string(node.treeLevel);
    if (DebugGui::button(Rect(node.pos.x, node.pos.y, tree.nodeWidth, tree.nodeHeight), label)) {
      engine::log(label);
      engine::log("Number of parents: " + std::to_string(node.parents.size()));
    }
    // Links run from the middle of the parent's right edge to the middle of this node's left edge.
    const Vector2 in(node.pos.x, node.pos.y + tree.nodeHeight / 2.0f);
    for (const std::shared_ptr<DisplayQuestNode>& parent : node.parents) {
      if (!parent) continue;
      drawGuiLine(Vector2(parent->pos.x + tree.nodeWidth, parent->pos.y + tree.nodeHeight / 2.0f), in,
               engine::Color::white, 2.0f);
    }
  }
  const auto count = static_cast<float>(compartments.size());
  for (std::size_t i = 0; i < compartments.size(); ++i) {
    if (!compartments[i]) continue;
    const std::string label = compartmentLabel(*compartments[i]);
    // A null compartment leaves its slot blank, since the width counts it as well. With no
    // compartments the loop never gets here, so the division by zero is not reached.
    const float width = (w - 50.0f) / count;
    if (DebugGui::button(Rect(25.0f + static_cast<float>(i) * width, 0.75f * h, width, 0.2f * h), label)) {
      engine::log(label);
    }
  }
  button.wordWrap = wordWrap;
}

std::optional<PID> drawPuzzleSelector(const std::vector<PID>& puzzles, Vector2& scrollPosition) {
  const float w = guiScreenWidth();
  const float h = guiScreenHeight();
  const Rect box((w - 0.4f * w) / 2.0f, (h - 0.9f * h) / 2.0f, 0.4f * w, 0.9f * h);
  DebugGui::box(box);
  engine::GuiStyle& bar = DebugGui::skin().verticalScrollbar;
  const float barWidth = bar.fixedWidth;
  // The bar takes 20% of the box and the buttons 80%, so together they fill its width exactly.
  bar.fixedWidth = 0.2f * box.width;
  const float buttonWidth = 0.8f * box.width;
  const float buttonHeight = 0.15f * h;
  const Rect content(0.0f, 0.0f, buttonWidth, buttonHeight * static_cast<float>(puzzles.size()));
  scrollPosition = DebugGui::beginScrollView(box, scrollPosition, content);
  std::optional<PID> chosen;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const Rect place(0.0f, static_cast<float>(i) * buttonHeight, buttonWidth, buttonHeight);
    // The button call stands first in the condition so that each one is still drawn after a
    // choice; immediate-mode GUIs expect the same controls in every pass.
    if (DebugGui::button(place, puzzles[i].value()) && !chosen) chosen = puzzles[i];
  }
  DebugGui::endScrollView();
  bar.fixedWidth = barWidth;
  return chosen;
}
