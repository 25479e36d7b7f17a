#include "monkey.h"

namespace harness {
namespace {

// Not the back key: on the main menu it ends the game, and with it the soak.
constexpr const char* kKeys[] = {"left",         "right",           "a", "d", "space", "left shift", "p",
                                 "controller a", "controller start"};

}  // namespace

void Monkey::actionsAt(std::uint64_t frame, std::vector<Action>& due) {
  due.clear();
  if (resumeAt_ != 0) {
    if (frame < resumeAt_) return;  // a suspended game hears nothing until it resumes
    Action resume;
    resume.frame = frame;
    resume.kind = ActionKind::resume;
    due.push_back(resume);
    resumeAt_ = 0;
  }
  if (!keyDown_.empty() && frame >= keyUpAt_) {
    Action up;
    up.frame = frame;
    up.kind = ActionKind::key;
    up.text = keyDown_;
    up.keyDown = false;
    due.push_back(up);
    keyDown_.clear();
  }
  if (stroke_) {
    due.push_back(stroke_->touchAt(frame));
    if (frame >= stroke_->lastFrame()) stroke_.reset();
    return;
  }
  if (keyDown_.empty() && random_.integer(1, 12) == 1) begin(frame, due);
}

void Monkey::begin(std::uint64_t frame, std::vector<Action>& due) {
  Action a;
  a.frame = frame;
  const int pick = whole(1, 100);
  if (pick <= 40) {  // a tap: a stroke without moves in between
    stroke_ = Stroke{frame, 1, false, uniform(0, 320), uniform(0, 480), 0, 0};
    stroke_->x2 = stroke_->x1;
    stroke_->y2 = stroke_->y1;
  } else if (pick <= 60) {
    stroke_ = Stroke{
        frame, std::uint64_t(whole(3, 40)), false, uniform(0, 320), uniform(0, 480), uniform(0, 320), uniform(0, 480)};
  } else if (pick <= 80) {  // turning the cell
    stroke_ = Stroke{frame, std::uint64_t(whole(10, 90)), true, 0, 0, uniform(-270, 270), 0};
  } else if (pick <= 92) {
    keyDown_ = kKeys[whole(0, int(std::size(kKeys)) - 1)];
    keyUpAt_ = frame + std::uint64_t(whole(1, 90));
    a.kind = ActionKind::key;
    a.text = keyDown_;
    due.push_back(a);
  } else if (pick <= 96) {
    a.kind = ActionKind::suspend;
    resumeAt_ = frame + std::uint64_t(whole(1, 180));
    due.push_back(a);
  } else {  // the way into a prison, as the prison screen hands it on
    a.kind = ActionKind::start;
    a.world = whole(1, 4);
    a.level = whole(1, 2);
    due.push_back(a);
  }
  if (stroke_) due.push_back(stroke_->touchAt(frame));
}

}  // namespace harness
