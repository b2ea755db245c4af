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
#include <sys/wait.h>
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

TEST_F(Files, ReadersTakeRegularFilesOnlyAndNameTheFileAndWhyInTheirErrors) {
  // A FIFO or a device is refused at once (never waited on, never read), like a folder; every
  // message names the file, and says what stands there when it is no file.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  Put(dir_ / "short", 10);
  struct Case { fs::path path; int code; std::string why; };
  for (const Case& c : {Case{dir_ / "missing", 2, ""}, Case{dir_ / "no" / "such", 3, ""},
                        Case{dir_, 5, " is a folder, not a file"}, Case{dir_ / "fifo", 5, " is a pipe (FIFO), not a file"},
                        Case{dir_ / "zero", 5, " is a device, not a file"}, Case{dir_ / "short", 100, ""}}) {
    const std::string message = sysutils::InOutErrorMessage(c.code) + ": \"" + c.path.string() + "\"" + c.why;
    std::uint8_t b[128];
    try {
      sysutils::ReadRecords(c.path, b, 128);
      FAIL() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.path;
      EXPECT_EQ(e.what(), message);
    }
    if (c.code == 100) continue;
    try {
      sysutils::ReadRegularFile(c.path, 1000);
      FAIL() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.path;
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_EQ(sysutils::ReadRegularFile(dir_ / "short", 10).size(), 10u);
  // Over the cap: too large, said as such, not a refused access.
  try {
    sysutils::ReadRegularFile(dir_ / "short", 9);
    FAIL() << "over the cap";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), 223);
    EXPECT_EQ(std::string(e.what()), "File too large: \"" + (dir_ / "short").string() + "\" is larger than 9 bytes");
  }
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

  // A FIFO or a folder at the name, or a link to one or to a device, is not a file to replace:
  // refused, saying what stands there and where the link leads, and left standing.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  fs::create_symlink("/dev/null", dir_ / "to-device");
  fs::create_symlink("fifo", dir_ / "to-fifo");
  fs::create_symlink("to-folder-2", dir_ / "to-folder");  // two hops: the last target is named
  fs::create_symlink("folder", dir_ / "to-folder-2");
  const struct {
    const char* name;
    std::string why;
  } refused[] = {
      {"fifo", "is a pipe (FIFO), not a file"},
      {"folder", "is a folder, not a file"},
      {"to-device", "is a link to \"/dev/null\", which is a device, not a file"},
      {"to-fifo", "is a link to \"" + (dir_ / "fifo").string() + "\", which is a pipe (FIFO), not a file"},
      {"to-folder", "is a link to \"" + (dir_ / "folder").string() + "\", which is a folder, not a file"},
  };
  for (const auto& c : refused) {
    for (auto write : {&sysutils::WriteFileReplacing, &sysutils::WriteFileChecked}) {
      try {
        write(dir_ / c.name, data.data(), 10);
        ADD_FAILURE() << c.name;
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), 5) << c.name;
        EXPECT_EQ(e.what(), sysutils::InOutErrorMessage(5, dir_ / c.name) + " " + c.why);
        EXPECT_EQ(e.Reason(), c.why);
      }
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fifo", "folder", "show.orv", "to-device", "to-fifo",
                                                   "to-folder", "to-folder-2"}));
}

TEST_F(Files, ALinkInAFolderOthersMayWriteToIsFollowedOnlyWhenItIsOursOrTheFolderOwners) {
  // The kernel's rule for /tmp and its like, which a rename onto the target would bypass, for
  // every folder others may write to: without the sticky bit anyone may plant a link there too.
  const uid_t me = ::geteuid();
  const uid_t other = 12345;
  const uid_t third = 12346;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool throughOwnLink;  // the save names our own link elsewhere, which points into the folder
    bool followed;
  };
  const Case cases[] = {
      {"our own link", 01777, me, me, false, true},
      {"the folder owner's link", 01777, other, other, false, true},
      {"another user's link", 01777, me, other, false, false},
      {"a third user's link in another's folder", 01777, other, third, false, false},
      {"another user's link reached through ours", 01777, me, other, true, false},
      {"another user's link, folder not sticky", 0777, me, other, false, false},
      {"a third user's link in another's folder, not sticky", 0777, other, third, false, false},
      {"the folder owner's link, not sticky", 0777, other, other, false, true},
      {"our own link, not sticky", 0777, other, me, false, true},
      {"another user's link reached through ours, not sticky", 0777, me, other, true, false},
      {"another user's link, folder not world-writable", 01755, me, other, false, true},
      {"another user's link, folder writable by its group only", 0775, me, other, false, true},
  };
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "mine");
  const fs::path target = dir_ / "real" / "show.orv";
  const std::string data(500, 'n');
  int skipped = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (me != 0 && (c.folderOwner != me || c.linkOwner != me)) {
      ++skipped;  // a file of another user needs root to make
      continue;
    }
    const fs::path shared = dir_ / "shared";
    fs::remove_all(shared);
    fs::remove_all(dir_ / "mine" / "show.orv");
    fs::create_directories(shared);
    Put(target, 40);
    const std::string before = Bytes(target);
    const fs::path link = shared / "show.orv";
    fs::create_symlink("../real/show.orv", link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
    fs::path saved = link;
    if (c.throughOwnLink) {
      saved = dir_ / "mine" / "show.orv";
      fs::create_symlink(link, saved);
    }

    if (c.followed) {
      sysutils::WriteFileReplacing(saved, data.data(), data.size());
      EXPECT_EQ(Bytes(target), data);
    } else {
      try {
        sysutils::WriteFileReplacing(saved, data.data(), data.size());
        ADD_FAILURE() << "the link must not be followed";
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), 5);
        EXPECT_EQ(std::string(e.what()).rfind(sysutils::InOutErrorMessage(5, saved), 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("a link of another user in a folder others may write to; not followed"),
                  std::string::npos) << e.what();
      }
      EXPECT_EQ(Bytes(target), before);
    }
    // Nothing else is written anywhere, and the links stay links.
    EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"show.orv"});
    EXPECT_EQ(Names(shared), std::vector<std::string>{"show.orv"});
    EXPECT_TRUE(fs::is_symlink(link));
    ::chmod(shared.c_str(), 0700);
  }
  if (skipped > 0) GTEST_SKIP() << skipped << " of the cases need root to make another user's file";
}

TEST_F(Files, PastTheFileSizeLimitAProgramThatIgnoresTheSignalGetsDiskFullAndRunsOn) {
  // In a child, as the programs start: the limit, then the programs' own start-up call.
  const fs::path show = dir_ / "show.orv";
  Put(show, 100);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
    sysutils::IgnoreFileSizeSignal();
    const std::string data(81920, 'z');
    try {
      sysutils::WriteFileReplacing(show, data.data(), data.size());
    } catch (const EInOutError& e) {
      ::_exit(e.Code() == 101 && std::string(e.what()).rfind("Disk full: ", 0) == 0 ? 0 : 3);
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(sysutils::FileSize(show), 100);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"show.orv"});
}
