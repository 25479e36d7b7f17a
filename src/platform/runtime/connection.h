// connection: the owner of one subscription (a signal or event listener, a timer, a tween).
// It ends the subscription when it goes away, is moved over or is told to, and never reaches
// a source that has already gone: each source hands its connections a lifetime token that
// dies with it. Keep the connection for as long as the listener may run.
#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// What a source keeps so that its connections know whether it still exists. Copying or
// moving a source gives the copy a token of its own.
class SourceLifetime {
 public:
  SourceLifetime() = default;
  SourceLifetime(const SourceLifetime&) {}
  SourceLifetime& operator=(const SourceLifetime&) { return *this; }

  std::weak_ptr<void> token() const {
    if (!token_) token_ = std::make_shared<char>();
    return token_;
  }

 private:
  mutable std::shared_ptr<char> token_;  // made on the first connection only
};

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<void> source, std::function<void()> end)
      : source_(std::move(source)), end_(std::move(end)) {}
  ~Connection() { disconnect(); }
  Connection(Connection&& other) noexcept
      : source_(std::move(other.source_)), end_(std::exchange(other.end_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      source_ = std::move(other.source_);
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Ends the subscription if its source still exists; afterwards the connection is empty.
  void disconnect() {
    if (end_ && !source_.expired()) end_();
    end_ = nullptr;
    source_.reset();
  }
  // Whether there is a subscription to end (its source still exists).
  bool connected() const { return end_ && !source_.expired(); }
  explicit operator bool() const { return connected(); }

 private:
  std::weak_ptr<void> source_;
  std::function<void()> end_;
};

}  // namespace platform
