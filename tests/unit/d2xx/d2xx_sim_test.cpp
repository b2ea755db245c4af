// The simulated interface: its devices, frames, fail and calls files as other tests read them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "d2xx/ftd2xx.h"
#include "sim_frames.h"

namespace {

namespace fs = std::filesystem;

// The write test brackets each frame's time_ns between two of these readings. The frame stamps are
// therefore expected on this monotonic clock, in nanoseconds.
std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// With FT_LIST_BY_INDEX, D2XX takes the device index in the first pointer argument itself, so the
// number is cast to a pointer instead of being pointed at.
PVOID Index(DWORD i) { return reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(i)); }

// These flags ask for one device's serial number or description, chosen by its index.
constexpr DWORD kSerial = FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER;
constexpr DWORD kDescription = FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION;

class SimD2xx : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "orvi-d2xx-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string's buffer must be writable. Each test
    // gets its own empty folder.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    // The variable points every D2XX call at this folder, which holds the devices, fail, frames
    // and calls files.
    setenv("ORVI_D2XX_SIM", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVI_D2XX_SIM");
    // The variable is unset first, so later tests fall back to the real backend. The folder goes
    // with every file written into it.
    fs::remove_all(folder_);
  }

  // std::ofstream truncates an existing file rather than replacing it, so the inode stays the
  // same. The rewrite test depends on this.
  void Put(const char* file, const std::string& text) { std::ofstream(folder_ / file, std::ios::binary) << text; }
  void Remove(const char* file) { fs::remove(folder_ / file); }

  FT_HANDLE Open() {
    FT_HANDLE handle = nullptr;
    // A failed open records a test failure and returns the null handle that FT_Open left.
    EXPECT_EQ(FT_Open(0, &handle), FT_OK);
    return handle;
  }
  DWORD Count() {
    // The count starts at 99 so a count of 0 must really be written, not just left in place.
    DWORD count = 99;
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    return count;
  }
  FT_STATUS Write(FT_HANDLE handle, std::vector<std::uint8_t> bytes, DWORD* written = nullptr) {
    // n starts at 12345 so a caller can see whether the call stored a count. The bytes are taken
    // by value so callers can pass brace lists.
    DWORD n = 12345;
    FT_STATUS status = FT_Write(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &n);
    if (written != nullptr) *written = n;
    return status;
  }

  fs::path folder_;
};

TEST_F(SimD2xx, NoDeviceListsNothingAndOpensNothing) {
  // The cases are no devices file, an empty file, and a file of blank lines; each must list zero
  // devices.
  const std::optional<std::string> devicesFiles[] = {std::nullopt, "", "\n  \n\t\n"};
  for (const auto& devices : devicesFiles) {
    SCOPED_TRACE(devices ? "devices: \"" + *devices + "\"" : "no devices file");
    if (devices) Put("devices", *devices);
    EXPECT_EQ(Count(), 0u);
    char text[FT_LIST_TEXT_MAX];
    EXPECT_EQ(FT_ListDevices(Index(0), text, kSerial), FT_DEVICE_NOT_FOUND);
    // The handle starts non-null so the check can see a failing FT_Open reset it to nullptr.
    FT_HANDLE handle = &text;
    EXPECT_EQ(FT_Open(0, &handle), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(handle, nullptr);
  }
}

TEST_F(SimD2xx, ListingGivesEachDevicesSerialAndDescription) {
  // Each line holds a serial, a tab and a description. CRLF endings are accepted, the blank line
  // is skipped (hence three devices), and C3 has no tab, so its description is empty.
  Put("devices", "A1\tDMX USB PRO\r\nB2\tЗал 2\n\nC3\n");
  EXPECT_EQ(Count(), 3u);
  struct Case {
    DWORD index;
    DWORD flags;
    const char* text;
  };
  const Case cases[] = {
      {0, kSerial, "A1"}, {0, kDescription, "DMX USB PRO"}, {1, kSerial, "B2"},
      {1, kDescription, "Зал 2"}, {2, kSerial, "C3"}, {2, kDescription, ""},
  };
  for (const Case& c : cases) {
    // The buffer is prefilled so an empty description must actually be written as an empty string.
    char text[FT_LIST_TEXT_MAX] = "previous";
    EXPECT_EQ(FT_ListDevices(Index(c.index), text, c.flags), FT_OK);
    EXPECT_STREQ(text, c.text) << "device " << c.index << " flags " << c.flags;
  }
  char text[FT_LIST_TEXT_MAX];
  // Index 3 is one past the three listed devices.
  EXPECT_EQ(FT_ListDevices(Index(3), text, kSerial), FT_DEVICE_NOT_FOUND);
}

TEST_F(SimD2xx, ListingCutsLongTextsToTheBuffer) {
  Put("devices", std::string(100, 'S') + "\tshort\n");
  // The 100-character serial is cut to FT_LIST_TEXT_MAX - 1 characters plus a NUL. The 'x' fill
  // shows what lies past the buffer.
  char text[FT_LIST_TEXT_MAX + 8];
  std::memset(text, 'x', sizeof text);
  ASSERT_EQ(FT_ListDevices(Index(0), text, kSerial), FT_OK);
  EXPECT_EQ(std::string(text), std::string(FT_LIST_TEXT_MAX - 1, 'S'));
  EXPECT_EQ(text[FT_LIST_TEXT_MAX], 'x');  // nothing written past the buffer's size
}

TEST_F(SimD2xx, ListingRefusesBadArguments) {
  Put("devices", "A1\tX\n");
  char text[FT_LIST_TEXT_MAX];
  // A null count, a null buffer, FT_LIST_BY_INDEX without a serial or description choice, and no
  // flags at all are each refused.
  EXPECT_EQ(FT_ListDevices(nullptr, nullptr, FT_LIST_NUMBER_ONLY), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_ListDevices(Index(0), nullptr, kSerial), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_ListDevices(Index(0), text, FT_LIST_BY_INDEX), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_ListDevices(Index(0), text, 0), FT_INVALID_PARAMETER);
  FT_HANDLE handle = nullptr;
  // A negative index reports that no device exists; a null handle pointer is a bad parameter.
  EXPECT_EQ(FT_Open(-1, &handle), FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(FT_Open(0, nullptr), FT_INVALID_PARAMETER);
}

TEST_F(SimD2xx, EachWriteAppendsOneTimedRecord) {
  Put("devices", "A1\tX\n");
  FT_HANDLE handle = Open();
  // Reset, timeouts and queue status succeed and add no frame. With nothing to read, the queue
  // count is 0.
  EXPECT_EQ(FT_ResetDevice(handle), FT_OK);
  EXPECT_EQ(FT_SetTimeouts(handle, 500, 500), FT_OK);
  DWORD rx = 77;
  EXPECT_EQ(FT_GetQueueStatus(handle, &rx), FT_OK);
  EXPECT_EQ(rx, 0u);

  std::vector<std::uint8_t> first(519);
  // Each byte holds i * 7 truncated, so a shifted or reordered frame would not compare equal.
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> second = {0xFF, 0xF0, 0x00, 0xFF, 0xF7};
  std::uint64_t before = MonotonicNs();
  DWORD written = 0;
  EXPECT_EQ(Write(handle, first, &written), FT_OK);
  EXPECT_EQ(written, first.size());
  EXPECT_EQ(Write(handle, second, &written), FT_OK);
  EXPECT_EQ(written, second.size());
  std::uint64_t after = MonotonicNs();

  auto frames = simd2xx::ReadSimFrames(folder_);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].bytes, first);
  EXPECT_EQ(frames[1].bytes, second);
  EXPECT_LE(before, frames[0].time_ns);
  EXPECT_LE(frames[0].time_ns, frames[1].time_ns);
  EXPECT_LE(frames[1].time_ns, after);
  // Each record adds 12 bytes to its payload: 2 * 12 + 519 + 5 = 548 bytes in all.
  EXPECT_EQ(fs::file_size(folder_ / "frames"), 2 * 12 + first.size() + second.size());

  EXPECT_EQ(FT_Close(handle), FT_OK);
  // A second close of the same handle is refused.
  EXPECT_EQ(FT_Close(handle), FT_INVALID_HANDLE);
}

enum class Call { ListDevices, Open, Reset, SetTimeouts, GetQueueStatus, Write, Close };

// The call runs with fixed arguments and its status is returned. An open closes what it got, so
// forced failures leak no handles.
FT_STATUS RunCall(Call call, FT_HANDLE handle) {
  DWORD n = 0;
  std::uint8_t byte = 0;
  FT_HANDLE opened = nullptr;
  switch (call) {
    case Call::ListDevices: return FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY);
    case Call::Open: {
      FT_STATUS status = FT_Open(0, &opened);
      if (opened != nullptr) FT_Close(opened);
      return status;
    }
    case Call::Reset: return FT_ResetDevice(handle);
    case Call::SetTimeouts: return FT_SetTimeouts(handle, 500, 500);
    case Call::GetQueueStatus: return FT_GetQueueStatus(handle, &n);
    case Call::Write: return FT_Write(handle, &byte, 1, &n);
    case Call::Close: return FT_Close(handle);
  }
  // This line is reached only for a value outside the Call enum.
  return FT_OTHER_ERROR;
}

TEST_F(SimD2xx, FailFileForcesTheStatusWhileItsLineIsThere) {
  Put("devices", "A1\tX\n");
  struct Case {
    const char* fail;
    Call call;
    FT_STATUS status;
  };
  // Each fail line names a function and a status. In the FT_Open 2 case the handle is already
  // open, so only the write line applies. -1 becomes 0xFFFFFFFF as a 32-bit status.
  const Case cases[] = {
      {"FT_ListDevices 5\n", Call::ListDevices, 5},
      {"FT_Open 3\n", Call::Open, 3},
      {"FT_ResetDevice 4\n", Call::Reset, 4},
      {"FT_SetTimeouts 6\n", Call::SetTimeouts, 6},
      {"FT_GetQueueStatus 4\n", Call::GetQueueStatus, 4},
      {"FT_Open 2\nFT_Write 4\n", Call::Write, 4},
      {"FT_Write 7\n", Call::Write, 7},
      {"FT_Write -1\n", Call::Write, 0xFFFFFFFFu},
      {"FT_Close 4\n", Call::Close, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    // The fail file is removed before each open, so the open itself is not forced.
    Remove("fail");
    FT_HANDLE handle = Open();
    Put("fail", c.fail);
    EXPECT_EQ(RunCall(c.call, handle), c.status);
    Remove("fail");
    if (c.call == Call::Close) {
      EXPECT_EQ(FT_Close(handle), FT_INVALID_HANDLE) << "a failed close still releases the handle";
      continue;
    }
    // Once the line is gone, the same call succeeds on the same handle, so the status is forced
    // only while the line exists.
    EXPECT_EQ(RunCall(c.call, handle), FT_OK);
    FT_Close(handle);
  }
  // A failed write writes nothing and says so.
  FT_HANDLE handle = Open();
  Put("fail", "FT_Write 4\n");
  DWORD written = 99;
  // Status 4 is FT_IO_ERROR, and the written count is reset to 0.
  EXPECT_EQ(Write(handle, {1, 2, 3}, &written), FT_IO_ERROR);
  EXPECT_EQ(written, 0u);
  Remove("fail");
  EXPECT_EQ(Write(handle, {1, 2, 3}), FT_OK);
  FT_Close(handle);
  auto frames = simd2xx::ReadSimFrames(folder_);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SimD2xx, CallsFileLogsEveryCallWithItsStatus) {
  Put("devices", "A1\tX\n");
  Count();
  FT_HANDLE handle = Open();
  Write(handle, {0});
  FT_Close(handle);
  Write(handle, {0});
  Remove("devices");
  FT_HANDLE none = nullptr;
  FT_Open(0, &none);

  auto calls = simd2xx::ReadSimCalls(folder_);
  // Refused calls are logged too: the write after the close gives 1 (FT_INVALID_HANDLE), and the
  // open after the devices file is gone gives 2 (FT_DEVICE_NOT_FOUND).
  const std::vector<std::pair<std::string, std::uint32_t>> expected = {
      {"FT_ListDevices", 0}, {"FT_Open", 0}, {"FT_Write", 0}, {"FT_Close", 0}, {"FT_Write", 1}, {"FT_Open", 2},
  };
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].function, expected[i].first) << "call " << i;
    EXPECT_EQ(calls[i].status, expected[i].second) << "call " << i;
    if (i > 0) {
      // Call times never go backwards within the log.
      EXPECT_LE(calls[i - 1].time_ns, calls[i].time_ns);
    }
  }
}

TEST_F(SimD2xx, RemovedDeviceFailsProbeAndWrite) {
  Put("devices", "A1\tX\n");
  FT_HANDLE handle = Open();
  DWORD rx = 0;
  ASSERT_EQ(FT_GetQueueStatus(handle, &rx), FT_OK);

  Remove("devices");
  EXPECT_EQ(FT_GetQueueStatus(handle, &rx), FT_IO_ERROR);
  EXPECT_EQ(Write(handle, {1}), FT_IO_ERROR);
  // The handle stays tied to serial A1, so a different device in the file does not revive it. The
  // refused writes leave no frame.
  Put("devices", "B2\tanother interface\n");  // a different device plugged in
  EXPECT_EQ(FT_GetQueueStatus(handle, &rx), FT_IO_ERROR);
  EXPECT_EQ(Write(handle, {2}), FT_IO_ERROR);
  EXPECT_TRUE(simd2xx::ReadSimFrames(folder_).empty());

  // The lost handle is never closed by the console; a new open of the new device works.
  FT_HANDLE again = Open();
  EXPECT_EQ(Write(again, {3}), FT_OK);
  EXPECT_EQ(simd2xx::ReadSimFrames(folder_).size(), 1u);
  FT_Close(again);
  FT_Close(handle);
}

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST_F(SimD2xx, RewrittenFilesCountAtOnceAlsoAtTheSameSizeAndTime) {
  // Each step rewrites a file in place (same inode, same size, within moments of its previous
  // text, some with its modification time put back as a copy that keeps times does) or removes
  // it, then a call shows which text it acted on.
  Put("devices", "A1\tX\n");
  FT_HANDLE handle = Open();
  struct Step {
    const char* file;
    const char* text;  // nullptr: remove the file
    bool keepTime;
    Call call;
    FT_STATUS status;
  };
  const Step steps[] = {
      {"devices", "B2\tX\n", false, Call::GetQueueStatus, FT_IO_ERROR},  // another device in its place
      {"devices", "A1\tX\n", false, Call::Write, FT_OK},                 // and the open one back
      {"devices", "B2\tX\n", true, Call::Write, FT_IO_ERROR},
      {"devices", "A1\tX\n", true, Call::Write, FT_OK},
      {"fail", "FT_Write 4\n", false, Call::Write, 4},
      {"fail", "FT_Write 7\n", false, Call::Write, 7},
      {"fail", "FT_Wrote 7\n", true, Call::Write, FT_OK},
      {"fail", "FT_Write 7\n", true, Call::Write, 7},
      {"fail", nullptr, false, Call::Write, FT_OK},
      {"fail", "FT_Write 7\n", false, Call::Write, 7},  // added again after its removal
      {"fail", "FT_Write 0\n", false, Call::Write, FT_OK},
      {"devices", nullptr, false, Call::Write, FT_IO_ERROR},
      {"devices", "A1\tX\n", false, Call::GetQueueStatus, FT_OK},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.file) + ": " + (step.text ? step.text : "removed"));
    const fs::path path = folder_ / step.file;
    // The file is only compared to its earlier state when it already existed and is rewritten. For
    // example, the fail file re-added after its removal is a new file.
    const bool inPlace = step.text != nullptr && fs::exists(path);
    struct stat before {};
    if (inPlace) before = StatOf(path);
    if (step.text != nullptr) {
      Put(step.file, step.text);
    } else {
      Remove(step.file);
    }
    if (inPlace) {
      if (step.keepTime) {
        // Putting back the old access and modification times means a change can only be noticed
        // through the file's contents.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      }
      struct stat after = StatOf(path);
      // The same inode and size leave the text as the only difference the backend can react to.
      ASSERT_EQ(after.st_ino, before.st_ino);
      ASSERT_EQ(after.st_size, before.st_size);
    }
    // FT_Wrote names no function and so forces nothing. FT_Write 0 forces status 0, which is
    // FT_OK.
    EXPECT_EQ(RunCall(step.call, handle), step.status);
  }
  char text[FT_LIST_TEXT_MAX];
  // A listing made right after the rewrite already sees the new serial.
  Put("devices", "C3\tX\n");
  ASSERT_EQ(FT_ListDevices(Index(0), text, kSerial), FT_OK);
  EXPECT_STREQ(text, "C3");
  FT_Close(handle);
}

TEST_F(SimD2xx, FramesAndCallsRemovedOrMovedAwayAreStartedAgain) {
  // A reader that removes or renames the files it read gets a new file with what came after.
  Put("devices", "A1\tX\n");
  FT_HANDLE handle = Open();
  ASSERT_EQ(Write(handle, {1}), FT_OK);
  fs::create_directory(folder_ / "old");
  const bool moves[] = {false, true};
  std::uint8_t next = 2;
  for (bool move : moves) {
    SCOPED_TRACE(move ? "moved away" : "removed");
    for (const char* file : {"frames", "calls"}) {
      if (move) {
        // Both files go in the same step. The next write must start fresh files that hold only
        // that write.
        fs::rename(folder_ / file, folder_ / "old" / file);
      } else {
        Remove(file);
      }
    }
    ASSERT_EQ(Write(handle, {next}), FT_OK);
    auto frames = simd2xx::ReadSimFrames(folder_);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, std::vector<std::uint8_t>{next});
    auto calls = simd2xx::ReadSimCalls(folder_);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "FT_Write");
    if (move) {
      auto old = simd2xx::ReadSimFrames(folder_ / "old");
      ASSERT_EQ(old.size(), 1u);
      // The moved file still holds the previous frame, whose byte is next - 1.
      EXPECT_EQ(old[0].bytes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(next - 1)});
      EXPECT_EQ(simd2xx::ReadSimCalls(folder_ / "old").size(), 1u);
    }
    ++next;
  }
  FT_Close(handle);
}

TEST_F(SimD2xx, InvalidHandlesAreRefused) {
  Put("devices", "A1\tX\n");
  FT_HANDLE closed = Open();
  FT_Close(closed);
  int local = 0;
  // A null pointer, the address of a local and a closed handle are each refused by every call that
  // takes a handle.
  const FT_HANDLE handles[] = {nullptr, &local, closed};
  const Call calls[] = {Call::Reset, Call::SetTimeouts, Call::GetQueueStatus, Call::Write, Call::Close};
  for (FT_HANDLE handle : handles) {
    for (Call call : calls) {
      EXPECT_EQ(RunCall(call, handle), FT_INVALID_HANDLE) << "call " << static_cast<int>(call);
    }
  }
  // Even refused calls reach the log, but no frame is written.
  EXPECT_EQ(simd2xx::ReadSimCalls(folder_).back().status, FT_INVALID_HANDLE);
  EXPECT_TRUE(simd2xx::ReadSimFrames(folder_).empty());
}

TEST_F(SimD2xx, HandleKeepsTheBackendItWasOpenedOn) {
  Put("devices", "A1\tX\n");
  FT_HANDLE handle = Open();
  // Unsetting the variable after the open does not move the handle: its writes still land in this
  // folder.
  unsetenv("ORVI_D2XX_SIM");
  EXPECT_EQ(Write(handle, {9}), FT_OK);
  EXPECT_EQ(FT_Close(handle), FT_OK);
  EXPECT_EQ(simd2xx::ReadSimFrames(folder_).size(), 1u);
}

TEST_F(SimD2xx, ConcurrentWritersNeverTearRecords) {
  // Two handles written from two threads while a third lists the devices: every record is whole.
  Put("devices", "A1\tX\n");
  FT_HANDLE a = Open();
  FT_HANDLE b = Open();
  constexpr int kFrames = 200;
  auto writer = [](FT_HANDLE handle, std::uint8_t fill) {
    // Frames are 1032 bytes filled with 0xAA or 0x55, so a torn or interleaved record would change
    // a frame's size or mix both fills.
    std::vector<std::uint8_t> frame(1032, fill);
    DWORD written = 0;
    for (int i = 0; i < kFrames; ++i) FT_Write(handle, frame.data(), static_cast<DWORD>(frame.size()), &written);
  };
  std::thread ta(writer, a, std::uint8_t{0xAA});
  std::thread tb(writer, b, std::uint8_t{0x55});
  // The main thread lists devices while both writers run.
  for (int i = 0; i < kFrames; ++i) Count();
  ta.join();
  tb.join();
  FT_Close(a);
  FT_Close(b);

  auto frames = simd2xx::ReadSimFrames(folder_);
  // Both threads write 200 frames each, so 400 whole records must come back.
  ASSERT_EQ(frames.size(), 2u * kFrames);
  for (const auto& frame : frames) {
    ASSERT_EQ(frame.bytes.size(), 1032u);
    EXPECT_TRUE(frame.bytes == std::vector<std::uint8_t>(1032, 0xAA) ||
                frame.bytes == std::vector<std::uint8_t>(1032, 0x55));
  }
}

}  // namespace
