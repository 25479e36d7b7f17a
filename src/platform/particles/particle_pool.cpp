/*
 * Changes the seven parallel arrays of a pool in step, so that one index means the same particle
 * in each. A new field has to join add, move and resize alike, or the arrays would drift apart.
 */
#include "platform/particles/particle_pool.h"

namespace platform {

void ParticlePool::add(const ParticleBirth& p) {
  x_.push_back(p.x);
  y_.push_back(p.y);
  vx_.push_back(p.vx);
  vy_.push_back(p.vy);
  bornMs_.push_back(p.bornMs);
  scale_.push_back(p.scale);
  rotation_.push_back(p.rotation);
}

void ParticlePool::clear() { resize(0); }

void ParticlePool::move(std::size_t from, std::size_t to) {
  x_[to] = x_[from];
  y_[to] = y_[from];
  vx_[to] = vx_[from];
  vy_[to] = vy_[from];
  bornMs_[to] = bornMs_[from];
  scale_[to] = scale_[from];
  rotation_[to] = rotation_[from];
}

void ParticlePool::resize(std::size_t count) {
  for (auto* field : {&x_, &y_, &vx_, &vy_, &bornMs_, &scale_, &rotation_}) field->resize(count);
}

}  // namespace platform
