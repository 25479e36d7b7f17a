#include "state_dump.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "loader/kp_node.h"
#include "platform/display/animated_sprite.h"
#include "platform/display/display.h"
#include "platform/audio/audio.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"
#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"

namespace {

using nlohmann::json;

// Turns record fields into JSON; one overload per kind of field the records hold.
struct ToJson {
  const platform::PhysicsWorld* physics = nullptr;
  const platform::Audio* audio = nullptr;

  template <class T>
  requires std::is_arithmetic_v<T> json operator()(T value) const { return value; }
  json operator()(const std::string& value) const { return value; }

  // A display object: its pose, its frame when animated, its body when it has one; null once gone.
  json operator()(platform::ObjectHandle handle) const {
    const platform::DisplayObject* o = platform::resolve(handle);
    if (!o) return nullptr;
    json out = {{"x", o->x()},
                {"y", o->y()},
                {"rotation", o->rotation()},
                {"alpha", o->alpha()},
                {"isVisible", o->isVisible()}};
    if (const auto* animated = dynamic_cast<const platform::AnimatedSprite*>(o)) out["frame"] = animated->frame();
    const platform::BodyId body = physics ? physics->bodyOf(handle) : platform::BodyId{};
    if (!body.isNull()) {
      const auto* node = dynamic_cast<const KPNode*>(o);
      const platform::Vec2 v = physics->linearVelocity(body);
      out["uniqueName"] = node ? json(node->uniqueName()) : json(nullptr);
      out["vx"] = v.x;
      out["vy"] = v.y;
      out["isBodyActive"] = physics->isActive(body);
      out["isSensor"] = physics->isSensor(body);
      out["gravityScale"] = physics->gravityScale(body);
    }
    return out;
  }

  // A loaded sound: the name of its file, so that dumps do not depend on the folder; null once gone.
  json operator()(platform::SoundHandle sound) const {
    const std::string file = audio ? audio->fileOf(sound) : std::string();
    return file.empty() ? json(nullptr) : json(std::filesystem::path(file).filename().string());
  }
  // A joint: whether it exists.
  json operator()(platform::JointId joint) const { return physics && physics->jointExists(joint); }
  // A particle liquid: how many particles it holds; null without one.
  json operator()(platform::Handle<platform::ParticleSystem> system) const {
    const platform::ParticleSystem* liquid = physics ? physics->particleSystem(system) : nullptr;
    return liquid ? json{{"particles", liquid->count()}} : json(nullptr);
  }

  template <class T>
  json operator()(const std::shared_ptr<T>& owned) const {
    return owned != nullptr;
  }
  template <class T>
  json operator()(const std::optional<T>& value) const {
    return value ? (*this)(*value) : json(nullptr);
  }
  template <class T>
  json operator()(const std::vector<T>& list) const {
    json out = json::array();
    for (const T& item : list) out.push_back((*this)(item));
    return out;
  }
  template <class T, std::size_t N>
  json operator()(const std::array<T, N>& list) const {
    json out = json::array();
    for (const T& item : list) out.push_back((*this)(item));
    return out;
  }
  template <class T>
  json operator()(const std::map<int, T>& table) const {
    json out = json::object();
    for (const auto& [key, value] : table) out[std::to_string(key)] = (*this)(value);
    return out;
  }
  // A record that names its fields with forEachField.
  template <class Record>
  requires requires(const Record& r) {
    forEachField(r, [](const char*, const auto&) {});
  }
  json operator()(const Record& record) const {
    json out = json::object();
    forEachField(record, [&](const char* name, const auto& field) { out[name] = (*this)(field); });
    return out;
  }
};

// The alert stack, newest first, each with its dialog when one is on screen.
json alerts(const GameContext& game, const ToJson& toJson) {
  json list = json::array();
  for (const std::string& name : game.appState.userIsViewingAlert) {
    json dialog = nullptr;
    for (const auto& [openName, handle] : game.alertToolkit.open)
      if (openName == name) dialog = toJson(handle);
    list.push_back({{"name", name}, {"dialog", dialog}});
  }
  return list;
}

// Every emitter by name: whether it emits, where it is, and how many particles are alive.
json emitters(const platform::Particles* particles) {
  json out = json::object();
  if (!particles) return out;
  for (const auto& e : particles->emitters())
    out[e->name()] = {{"running", e->isRunning()}, {"x", e->x()}, {"y", e->y()}, {"particles", e->particleCount()}};
  return out;
}

// Every channel in use, by number; the file by its name alone, so dumps do not depend on the folder.
json audio(const platform::Audio* audio) {
  json out = json::object();
  if (!audio) return out;
  for (int channel = 1; channel <= platform::Audio::kChannelCount; ++channel) {
    if (audio->isFree(channel)) continue;
    out[std::to_string(channel)] = {{"playing", audio->isPlaying(channel)},
                                    {"paused", audio->isPaused(channel)},
                                    {"volume", audio->volume(channel)},
                                    {"file", std::filesystem::path(audio->fileOn(channel)).filename().string()}};
  }
  return out;
}

json physics(const platform::PhysicsWorld* world) {
  if (!world) return nullptr;
  const platform::Vec2 g = world->gravity();
  return {{"gravity", {g.x, g.y}}, {"running", world->isRunning()}};
}

}  // namespace

nlohmann::json dumpGameState(const GameContext& game) {
  const ToJson toJson{game.engine ? game.engine->physics : nullptr, game.engine ? game.engine->audio : nullptr};
  return {
      {"appState", toJson(game.appState)},
      {"worlds", toJson(game.worlds)},
      {"currentWorld", game.currentWorld},
      {"gameState", toJson(game.gameState)},
      {"levelObjects", toJson(game.levelObjects)},
      {"settings", game.settings.settingsTable()},
      {"alerts", alerts(game, toJson)},
      {"emitters", emitters(game.engine ? game.engine->particles : nullptr)},
      {"audio", audio(game.engine ? game.engine->audio : nullptr)},
      {"physics", physics(game.engine ? game.engine->physics : nullptr)},
  };
}
