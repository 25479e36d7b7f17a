// particle_pool: the live particles of one emitter's attached type, one array per field.
// A particle is stored by what it was born with; where it is and how it looks follow from its
// age, so updating is a pass that drops the expired ones (keeping the order they draw in) and
// the arrays keep their capacity: once a pool has grown, a frame allocates nothing.
#pragma once
#include <cstddef>
#include <vector>

namespace platform {

struct ParticleBirth {
  double x = 0, y = 0;    // where it was born, in the emitter's group
  double vx = 0, vy = 0;  // points per second
  double bornMs = 0;      // on the particle package's clock
  double scale = 1;       // start scale
  double rotation = 0;    // start rotation, degrees
};

class ParticlePool {
 public:
  std::size_t size() const { return bornMs_.size(); }
  bool empty() const { return bornMs_.empty(); }

  void add(const ParticleBirth& p);
  void clear();
  // Keeps the particles for which `keep(i)` holds, in order.
  template <class Keep>
  void keepIf(Keep&& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size(); ++i) {
      if (!keep(i)) continue;
      if (kept != i) move(i, kept);
      ++kept;
    }
    resize(kept);
  }

  double x0(std::size_t i) const { return x_[i]; }
  double y0(std::size_t i) const { return y_[i]; }
  double vx(std::size_t i) const { return vx_[i]; }
  double vy(std::size_t i) const { return vy_[i]; }
  double bornMs(std::size_t i) const { return bornMs_[i]; }
  double scale0(std::size_t i) const { return scale_[i]; }
  double rotation0(std::size_t i) const { return rotation_[i]; }

 private:
  void move(std::size_t from, std::size_t to);
  void resize(std::size_t count);

  std::vector<double> x_, y_, vx_, vy_, bornMs_, scale_, rotation_;
};

}  // namespace platform
