// animation_node: steps one sprite animation frame by frame on the per-frame event.
// A frame is shown for its delay units x the node's seconds per unit. The node keeps its own
// clock: time accumulates from tick to tick (the first tick after a pause counts the paused
// time), a frame whose time has run out advances by one and drops the remainder, so at most one
// frame changes per tick. At the end of a run the ended events go out; a looping animation
// starts over, any other counts the run (over the node's whole life) and stops when it has
// made its repetitions. Every frame shown by the running animation sends the frame events
// with the frame's notifications as userInfo.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "loader/nodes/node_access.h"
#include "platform/runtime/event.h"

class KPSprite;
class KPDictionary;

// The animated build of a sprite description with "AnimationsProperties" (the level's keys,
// else the sprite-sheet document's): null when it names no animation the document holds.
std::unique_ptr<KPSprite> kp_animatedSpriteFromDictionary(const KPDictionary& description);
// Detaches the sprite from its animations, removes their observers and releases every node.
void kp_releaseAnimations(KPSprite& sprite);

inline constexpr const char* KPAnimationFrameGlobalNotification = "KPAnimationFrameGlobalNotification";
inline constexpr const char* KPAnimationFramePerSpriteNotification = "KPAnimationFramePerSpriteNotification";
inline constexpr const char* KPAnimationHasEndedGlobalNotification = "KPAnimationHasEndedGlobalNotification";
inline constexpr const char* KPAnimationHasEndedPerSpriteNotification = "KPAnimationHasEndedPerSpriteNotification";

struct KPAnimationFrameInfo {
  std::string kpFrameName;
  double kpDelayPerUnit = 0;
  platform::EventFields kpNotifications;  // the plain values of the frame's "notifications"
  // Stored as the editor wrote them; display does not use them.
  double kpOffset[2] = {0, 0};
  double kpRect[4] = {0, 0, 0, 0};
  double kpFrameOffset[2] = {0, 0};
  bool kpRectIsRotated = false;
  double kpFrameSize[2] = {0, 0};
};

class KPAnimationNode : public std::enable_shared_from_this<KPAnimationNode> {
 public:
  // Null when the entry is missing. The node starts paused on frame 1, not subscribed.
  static std::shared_ptr<KPAnimationNode> animationWithDictionary(KPDictionary* entry);
  KPAnimationNode() = default;
  ~KPAnimationNode();
  KPAnimationNode(const KPAnimationNode&) = delete;
  KPAnimationNode& operator=(const KPAnimationNode&) = delete;

  void prepare();
  void setCurrentFrame(int n);
  void stopAnimation();
  double animationTime() const;
  double frameTime(int n) const { return frames[static_cast<std::size_t>(n - 1)].kpDelayPerUnit * kpDelayPerUnit; }
  int numberOfFrames() const { return static_cast<int>(frames.size()); }

  // The sheet frame-table positions of the frames, by name; names the table lacks are left out.
  std::vector<int> frameTableFromSheetImageOptionsBasedOnNames(const std::vector<std::string>& tableNames) const;

  void subscribe();
  void unsubscribe();
  bool isSubscribed() const { return static_cast<bool>(frameListener_); }
  // One frame at event time `now` in seconds.
  void tick(double now);
  void release();

  std::string kpUniqueName;
  std::string kpSheetName, kpSheetImage;
  bool kpRestoreOriginalFrame = false;
  bool kpLoop = false;
  bool kpAnimAtStart = false;
  int kpRepetitions = 0;
  double kpDelayPerUnit = 0;
  std::vector<KPAnimationFrameInfo> frames;  // kpFrames
  KPSprite* ownerSprite = nullptr;
  int currentFrame = 1;
  bool paused = true;
  int repetitionsPerformed = 0;
  double elapsedFrameTime = 0;
  double lastEventTime = -1;

 private:
  void showFrame(int n);
  void sendFrameEvents();
  platform::Connection frameListener_;
};
