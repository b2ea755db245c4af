// A FIFO that nothing may open, to show that a text naming it was never read as a picture.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Whoever opens the FIFO for reading waits there for a writer. ReaderSeen() asks the kernel with a
// non-blocking open for writing, which succeeds only while some reader has the FIFO open or is
// waiting in its open; a reader that opened it and let go must have had a writer, and the only
// writers are these checks. So that a reader stuck on the FIFO makes the test fail rather than
// hang, a guard thread plays the writer after 30 s, and again for every later open (a picture
// reader tries more than once), until the trap is done with.
class FifoTrap {
 public:
  explicit FifoTrap(std::filesystem::path path) : path_(std::move(path)) {
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
    guard_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      auto wait = std::chrono::milliseconds(30000);
      while (!done_cv_.wait_for(lock, wait, [this] { return done_; })) {
        ReaderSeen();
        wait = std::chrono::milliseconds(20);
      }
    });
  }
  ~FifoTrap() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    guard_.join();
  }
  FifoTrap(const FifoTrap&) = delete;
  FifoTrap& operator=(const FifoTrap&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // True when a reader has opened the FIFO (now, or earlier and was released by the guard).
  bool ReaderSeen() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);  // the reader now sees the end of the file and goes on
      seen_ = true;
    } else {
      EXPECT_EQ(errno, ENXIO) << path_;
    }
    return seen_;
  }

 private:
  std::filesystem::path path_;
  std::atomic<bool> seen_{false};
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread guard_;
};
