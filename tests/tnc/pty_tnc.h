// An emulated TNC on a pseudo-terminal, served by a thread: the far end of
// a COM port in tests. It can be killed and started again on the same
// path (a symbolic link to the present pseudo-terminal, held with its lock
// as tncemu --link holds it), and its line can be held to a baud rate.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "emulator/tnc.h"
#include "platform/serial_lock.h"

namespace qx::tnc::testing {

class PtyTnc {
 public:
  PtyTnc(std::string linkPath, int channels = 4, int paceBaud = 0)
      : linkPath_(std::move(linkPath)), channels_(channels), paceBaud_(paceBaud) {}
  ~PtyTnc() { Kill(); }

  bool Start() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (!link_.Make(linkPath_, ptsname(master_), nullptr)) return false;
    emulator::TncConfig config;
    config.channels = channels_;
    config.call = "NOCALL";
    tnc_ = std::make_unique<emulator::Tnc>(config, nullptr);
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Kill() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
    link_.Remove();
  }
  // Ends like a TNC emulator killed hard: the link and its lock file stay,
  // but nobody holds the lock any more.
  void KillLeavingLink() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
    link_.Abandon();
  }

  // Runs `f` on the TNC between two service rounds.
  void With(const std::function<void(emulator::Tnc&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(*tnc_);
  }
  // Raw bytes onto the line, as noise would put them there.
  void Inject(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingOut_ += bytes;
  }
  std::uint64_t BytesSent() const { return sent_; }

 private:
  void Run() {
    const auto start = std::chrono::steady_clock::now();
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      poll(&p, 1, 5);
      std::uint8_t buf[512];
      ssize_t got;
      std::lock_guard<std::mutex> lock(mutex_);
      while ((got = read(master_, buf, sizeof buf)) > 0) tnc_->Input(buf, static_cast<std::size_t>(got));
      tnc_->Service();
      while (tnc_->OutputReady()) pendingOut_.push_back(static_cast<char>(tnc_->TakeByte()));
      std::size_t allowed = pendingOut_.size();
      if (paceBaud_ > 0) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double budget = s * paceBaud_ / 10.0 - static_cast<double>(sent_);
        allowed = std::min<std::size_t>(allowed, budget > 0 ? static_cast<std::size_t>(budget) : 0);
      }
      if (allowed > 0) {
        const ssize_t put = write(master_, pendingOut_.data(), allowed);
        if (put > 0) {
          pendingOut_.erase(0, static_cast<std::size_t>(put));
          sent_ += static_cast<std::uint64_t>(put);
        }
      }
    }
  }

  std::string linkPath_;
  platform::serial::HeldLink link_;
  int channels_;
  int paceBaud_;
  int master_ = -1;
  std::unique_ptr<emulator::Tnc> tnc_;
  std::string pendingOut_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> sent_{0};
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace qx::tnc::testing
