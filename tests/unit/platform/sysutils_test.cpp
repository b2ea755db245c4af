#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <filesystem>
#include <fstream>
#include <vector>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sysutils/sysutils.h"

namespace fs = std::filesystem;
using sysutils::EInOutError;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sysutils-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  // Runs `check` as the owner of the test folder. Root writes through permission bits, so as
  // root the folder is given to the unprivileged user 65534 and `check` runs in a child process
  // of that user. True when `check` returned true.
  bool AsUnprivilegedOwner(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (::lchown(e.path().c_str(), 65534, 65534) != 0) return false;
    if (::chown(dir_.c_str(), 65534, 65534) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
      const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
                           ::setresuid(65534, 65534, 65534) == 0 && ::geteuid() == 65534;
      ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void Put(const fs::path& p, std::size_t n) {
    std::ofstream f(p, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) f.put(static_cast<char>(i));
  }
  fs::path dir_;
};

TEST_F(Files, ReadRecordsReadsWholeRecordsAndStopsAtAShortOne) {
  Put(dir_ / "f", 300);
  std::vector<std::uint8_t> buf(512, 0xEE);
  try {
    sysutils::ReadRecords(dir_ / "f", buf.data(), 512);
    FAIL() << "a short file must fail";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), 100);
  }
  EXPECT_EQ(buf[255], 255);    // the two whole records arrived
  EXPECT_EQ(buf[256], 0xEE);   // the partial third did not
  std::vector<std::uint8_t> small(256);
  sysutils::ReadRecords(dir_ / "f", small.data(), 256);
  EXPECT_EQ(small[200], 200);
}

TEST_F(Files, ReadersTakeRegularFilesOnlyAndNameTheFileInTheirErrors) {
  // A FIFO is refused at once (never waited on), like a folder; every message names the file.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  Put(dir_ / "short", 10);
  struct Case { fs::path path; int code; };
  for (const Case& c : {Case{dir_ / "missing", 2}, Case{dir_ / "no" / "such", 3}, Case{dir_, 5},
                        Case{dir_ / "fifo", 5}, Case{dir_ / "short", 100}}) {
    std::uint8_t b[128];
    try {
      sysutils::ReadRecords(c.path, b, 128);
      FAIL() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.path;
      EXPECT_EQ(e.what(), sysutils::InOutErrorMessage(c.code) + ": \"" + c.path.string() + "\"");
    }
    if (c.code == 100) continue;
    try {
      sysutils::ReadRegularFile(c.path, 1000);
      FAIL() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.path;
    }
  }
  EXPECT_EQ(sysutils::ReadRegularFile(dir_ / "short", 10).size(), 10u);
  EXPECT_THROW(sysutils::ReadRegularFile(dir_ / "short", 9), EInOutError);  // over the cap
}

TEST_F(Files, AFailedWriteLeavesTheOldFileIntact) {
  const fs::path p = dir_ / "show.orv";
  std::array<std::uint8_t, 1000> a{};
  a.fill(1);
  sysutils::WriteFileReplacing(p, a.data(), a.size());
  EXPECT_EQ(sysutils::FileSize(p), 1000);

  // The owner's own folder made read-only refuses the write.
  EXPECT_TRUE(AsUnprivilegedOwner([&] {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::array<std::uint8_t, 10> b{};
    bool refused = false;
    try {
      sysutils::WriteFileReplacing(p, b.data(), b.size());
    } catch (const EInOutError&) {
      refused = true;
    }
    fs::permissions(dir_, fs::perms::owner_all);
    return refused;
  })) << "a write into a read-only folder went through";
  EXPECT_THROW(sysutils::WriteFileReplacing(dir_ / "nodir" / "x", a.data(), 1), EInOutError);
  EXPECT_EQ(sysutils::FileSize(p), 1000);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left
}

TEST_F(Files, DiskSpaceOfAMissingPathIsUnknown) {
  auto ok = sysutils::QueryDiskSpace(dir_);
  EXPECT_GT(ok.total, 0);
  EXPECT_GE(ok.free, 0);
  auto bad = sysutils::QueryDiskSpace(dir_ / "missing");
  EXPECT_EQ(bad.free, -1);
  EXPECT_EQ(bad.total, -1);
}

namespace {

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(Files, TheWriteNeverFollowsALinkPlantedAtItsTemporaryName) {
  fs::create_directories(dir_ / "shows");
  fs::create_directories(dir_ / "outside");
  const fs::path show = dir_ / "shows" / "a.orv";
  const fs::path victim = dir_ / "outside" / "victim";
  Put(show, 50);
  Put(victim, 20);
  // The first temporary name the write tries, and a dangling link where a new file would go.
  fs::create_symlink(victim, dir_ / "shows" / (".a.orv.tmp-" + std::to_string(::getpid())));
  fs::create_symlink(dir_ / "outside" / "created", dir_ / "shows" / (".b.orv.tmp-" + std::to_string(::getpid())));
  const std::string data(300, 'x');
  sysutils::WriteFileReplacing(show, data.data(), data.size());
  sysutils::WriteFileReplacing(dir_ / "shows" / "b.orv", data.data(), data.size());
  EXPECT_EQ(Bytes(show), data);
  EXPECT_EQ(Bytes(dir_ / "shows" / "b.orv"), data);
  EXPECT_EQ(sysutils::FileSize(victim), 20);
  EXPECT_EQ(Names(dir_ / "outside"), std::vector<std::string>{"victim"});
  EXPECT_TRUE(fs::is_symlink(dir_ / "shows" / (".a.orv.tmp-" + std::to_string(::getpid()))));
  EXPECT_EQ(Names(dir_ / "shows").size(), 4u);  // the two files and the two planted links
}

TEST_F(Files, TheWriteKeepsTheModeAndWritesThroughALinkToItsTarget) {
  const mode_t mask = ::umask(022);
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "links");
  const fs::path target = dir_ / "real" / "show.orv";
  Put(target, 10);
  ::chmod(target.c_str(), 0660);
  fs::create_symlink("../real/show.orv", dir_ / "links" / "show.orv");  // relative, as users make them
  const std::string data(1000, 'y');
  sysutils::WriteFileReplacing(dir_ / "links" / "show.orv", data.data(), data.size());
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "show.orv"));
  EXPECT_EQ(Bytes(target), data);
  struct stat st{};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  // No temporary file is left in either folder; a new file takes 0666 less the umask.
  EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"show.orv"});
  EXPECT_EQ(Names(dir_ / "links"), std::vector<std::string>{"show.orv"});
  sysutils::WriteFileReplacing(dir_ / "real" / "new.orv", data.data(), data.size());
  ASSERT_EQ(::stat((dir_ / "real" / "new.orv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ::umask(mask);
}

TEST_F(Files, AWriteThatFailsPartWayOrMeetsNoFileLeavesWhatWasThere) {
  const fs::path show = dir_ / "show.orv";
  Put(show, 81920);
  const std::string before = Bytes(show);
  const std::string data(81920, 'z');
  // The file-size limit stops the write after 4 KiB, as a full quota would.
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = 0;
  try {
    sysutils::WriteFileReplacing(show, data.data(), data.size());
  } catch (const EInOutError& e) {
    code = e.Code();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(Bytes(show), before);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"show.orv"});

  // A FIFO or a folder at the name is not a file to replace: refused and left standing.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  for (const char* name : {"fifo", "folder"}) {
    try {
      sysutils::WriteFileReplacing(dir_ / name, data.data(), 10);
      ADD_FAILURE() << name;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), 5) << name;
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fifo", "folder", "show.orv"}));
}
