// What the checks of a level need to know about its nodes, gathered while it is compiled.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace levels {

struct NodeFacts {
  std::string name;
  std::string kind;   // "KPLayer", "KPBatch", "KPSprite", "KPBezier", "KPJoint", "KPParallax"
  std::string where;  // how messages name the source element
  bool directlyInMainLayer = false;
  bool hasBody = false;
  int tag = 0;
  std::string className;                                  // custom class, "" for none
  std::map<std::string, std::vector<std::string>> lists;  // list properties of the record
  std::map<std::string, std::string> texts;               // text properties of the record
  int animationFrames = 0;                                // frames of a sprite's animation, 0 for none
  std::string pathName;                                   // bezier a sprite moves on
  bool isPath = false;                                    // a bezier that sprites can follow
  std::string parallax;                                   // parallax node a sprite belongs to
  std::string jointA, jointB;                             // the two sprites of a joint
};

struct LevelFacts {
  std::string documentName;  // file name without extension
  std::vector<NodeFacts> nodes;
  std::vector<std::vector<double>> wallPoints;  // document coordinates of every wall corner, as {x, y}

  const NodeFacts* find(const std::string& name) const {
    for (const auto& node : nodes) {
      if (node.name == name) return &node;
    }
    return nullptr;
  }
};

}  // namespace levels
