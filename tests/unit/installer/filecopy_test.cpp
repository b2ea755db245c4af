// The tree copy that stands in for SHFileOperationA (FO_COPY, no confirmations, rename on collision).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnv.h"
#include "shell/filecopy.h"
#include "sysutils/sysutils.h"

namespace fs = std::filesystem;
using testenv::Read;
using testenv::Write;

namespace {

// The installer's call, with its two double-NUL-terminated 129-byte buffers.
int CopyAll(const char* mask = "*.*", const char* dest = "C:\\Dawnex\\", bool* aborted = nullptr,
            bool mergeFolders = false) {
  // Zeroed buffers with strncpy capped at 127 leave bytes 127 and 128 NUL, so each buffer stays
  // double-NUL-terminated however long the argument.
  char from[129] = {}, to[129] = {};
  std::strncpy(from, mask, 127);
  std::strncpy(to, dest, 127);
  shell::SHFILEOPSTRUCTA op;
  op.wFunc = shell::FO_COPY;
  op.pFrom = from;
  op.pTo = to;
  // Rename on collision is what gives the " - Copy" names the tests below expect in place of
  // overwrites.
  op.fFlags = shell::FOF_NOCONFIRMATION | shell::FOF_RENAMEONCOLLISION;
  op.mergeFolders = mergeFolders;
  int rc = shell::SHFileOperationA(&op);
  // The abort flag is read from the struct after the call, where SHFileOperationA leaves it.
  if (aborted) *aborted = op.fAnyOperationsAborted;
  return rc;
}

// Clearing the progress callback keeps one from an earlier test from firing; the current directory
// is the medium because the "*.*" mask carries no folder and is matched there, and dst is where
// "C:\\Dawnex\\" lands.
class TreeCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::SetProgressCallback({});
    src = env.medium;
    dst = env.driveC / "Dawnex";
    fs::current_path(src);
  }
  testenv::Folders env;
  fs::path src, dst;
};

// Only the top level is listed, into a sorted set, so comparisons ignore directory order.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// "*.*" takes names without a dot and dot files too; files written executable stay so, and an
// empty folder is recreated.
TEST_F(TreeCopy, CopiesEveryEntryRecursivelyAndKeepsTheExecutableBit) {
  Write(src / "orvisetup.exe", "setup", true);
  Write(src / "README", "no point in the name");
  Write(src / ".hidden", "dot file");
  Write(src / "Orvelina" / "orvi43.exe", "console", true);
  Write(src / "Orvelina" / "sub" / "deep.txt", "deep");
  fs::create_directories(src / "Empty");

  ASSERT_EQ(CopyAll(), 0);
  EXPECT_EQ(Names(dst), (std::set<std::string>{".hidden", "Empty", "Orvelina", "README", "orvisetup.exe"}));
  EXPECT_EQ(Read(dst / "Orvelina" / "sub" / "deep.txt"), "deep");
  EXPECT_EQ(Read(dst / "README"), "no point in the name");
  EXPECT_TRUE(testenv::Executable(dst / "Orvelina" / "orvi43.exe"));
  EXPECT_TRUE(testenv::Executable(dst / "orvisetup.exe"));
  EXPECT_FALSE(testenv::Executable(dst / "README"));
  EXPECT_TRUE(fs::is_directory(dst / "Empty"));
  EXPECT_EQ(shell::LastFileOperation().result, 0);
}

// With merging on, a folder that exists (whatever its case) takes the entries of its namesake;
// names inside still never overwrite, a link or a file of the folder's name is not merged into.
TEST_F(TreeCopy, MergingFillsTheFoldersThatExist) {
  Write(src / "Orvelina" / "orvi43.exe", "console", true);
  Write(src / "Orvelina" / "Orvi43.ini", "new settings");
  Write(src / "Orvelina" / "sub" / "deep.txt", "deep");
  Write(src / "DOC" / "Helporvi.hlp", "help");
  Write(src / "Linked" / "x", "x");
  // The destination holds ORVELINA in another case with restricted permissions, a plain file named
  // DOC and a folder link named Linked, none of which may be merged into except ORVELINA.
  Write(dst / "ORVELINA" / "Orvi43.ini", "old settings");
  fs::permissions(dst / "ORVELINA", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  Write(dst / "DOC", "a file named DOC");
  Write(env.root / "elsewhere" / "keep", "keep");
  fs::create_directory_symlink(env.root / "elsewhere", dst / "Linked");

  ASSERT_EQ(CopyAll("*.*", "C:\\Dawnex\\", nullptr, true), 0);
  // DOC and Linked collide without merging and go beside as " - Copy", while Orvelina merges into
  // ORVELINA and makes no copy folder.
  EXPECT_EQ(Names(dst), (std::set<std::string>{"DOC", "DOC - Copy", "Linked", "Linked - Copy", "ORVELINA"}));
  EXPECT_EQ(Read(dst / "ORVELINA" / "orvi43.exe"), "console");
  EXPECT_TRUE(testenv::Executable(dst / "ORVELINA" / "orvi43.exe"));
  EXPECT_EQ(Read(dst / "ORVELINA" / "Orvi43.ini"), "old settings");
  EXPECT_EQ(Read(dst / "ORVELINA" / "Orvi43 - Copy.ini"), "new settings");
  EXPECT_EQ(Read(dst / "ORVELINA" / "sub" / "deep.txt"), "deep");
  // The merged folder keeps its own permissions rather than the source's.
  EXPECT_EQ(fs::status(dst / "ORVELINA").permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(Read(dst / "DOC"), "a file named DOC");
  EXPECT_EQ(Names(env.root / "elsewhere"), std::set<std::string>{"keep"});  // nothing through the link
}

// Without merging, ORVELINA counts as the same name, so the whole source folder goes to "Orvelina
// - Copy".
TEST_F(TreeCopy, NeverOverwritesButCopiesBesideUnderANewName) {
  Write(src / "a.txt", "new");
  Write(src / "Orvelina" / "orvi43.exe", "new console", true);
  Write(dst / "a.txt", "old");
  Write(dst / "ORVELINA" / "orvi43.exe", "old console");  // another case: the same name on drive C

  ASSERT_EQ(CopyAll(), 0);
  EXPECT_EQ(Read(dst / "a.txt"), "old");
  EXPECT_EQ(Read(dst / "a - Copy.txt"), "new");
  EXPECT_EQ(Read(dst / "ORVELINA" / "orvi43.exe"), "old console");
  EXPECT_EQ(Read(dst / "Orvelina - Copy" / "orvi43.exe"), "new console");

  // "a - Copy.txt" now exists as well, so the numbered name "a - Copy (2).txt" is chosen.
  ASSERT_EQ(CopyAll(), 0);  // a third name for a second collision
  EXPECT_EQ(Read(dst / "a - Copy (2).txt"), "new");
  EXPECT_EQ(Read(dst / "a.txt"), "old");
}

// The number is left out for 1 and written as " (n)" otherwise; a file's suffix goes before its
// last dot, while a dot file, a name without a dot, or a folder (second argument true, as with
// "v1.2") takes it at the end.
TEST_F(TreeCopy, CollisionNames) {
  EXPECT_EQ(shell::CollisionName("a.txt", false, 1), "a - Copy.txt");
  EXPECT_EQ(shell::CollisionName("a.txt", false, 3), "a - Copy (3).txt");
  EXPECT_EQ(shell::CollisionName("README", false, 1), "README - Copy");
  EXPECT_EQ(shell::CollisionName(".hidden", false, 1), ".hidden - Copy");
  EXPECT_EQ(shell::CollisionName("v1.2", true, 1), "v1.2 - Copy");
}

// A folder link is recreated as a link with the same target, a file link is copied as its content,
// and a dangling link is kept as a link.
TEST_F(TreeCopy, FolderLinksAreNotFollowedFileLinksAreCopiedAsFiles) {
  Write(env.root / "outside" / "secret.txt", "outside");
  Write(env.root / "target.txt", "linked file");
  fs::create_directory_symlink(env.root / "outside", src / "dirlink");
  fs::create_symlink(env.root / "target.txt", src / "filelink.txt");
  fs::create_symlink(env.root / "nowhere", src / "dangling");

  ASSERT_EQ(CopyAll(), 0);
  EXPECT_TRUE(testenv::IsLink(dst / "dirlink"));
  EXPECT_EQ(fs::read_symlink(dst / "dirlink"), env.root / "outside");
  EXPECT_FALSE(testenv::IsLink(dst / "filelink.txt"));
  EXPECT_EQ(Read(dst / "filelink.txt"), "linked file");
  EXPECT_TRUE(testenv::IsLink(dst / "dangling"));
}

// Links already at the destination count as collisions, so both entries are copied beside under
// new names and the link targets are left alone.
TEST_F(TreeCopy, WritesNothingThroughALinkAtTheDestination) {
  Write(src / "a.txt", "new");
  Write(src / "Orvelina" / "x.txt", "new x");
  Write(env.root / "victim.txt", "victim");
  fs::create_directories(env.root / "victimdir");
  fs::create_directories(dst);
  fs::create_symlink(env.root / "victim.txt", dst / "a.txt");
  fs::create_directory_symlink(env.root / "victimdir", dst / "Orvelina");

  ASSERT_EQ(CopyAll(), 0);
  EXPECT_EQ(Read(env.root / "victim.txt"), "victim");
  EXPECT_TRUE(fs::is_empty(env.root / "victimdir"));
  EXPECT_EQ(Read(dst / "a - Copy.txt"), "new");
  EXPECT_EQ(Read(dst / "Orvelina - Copy" / "x.txt"), "new x");
}

// When the destination folder itself is a link the call fails and its target stays empty.
TEST_F(TreeCopy, RefusesADestinationThatIsALink) {
  Write(src / "a.txt", "new");
  fs::create_directories(env.root / "elsewhere");
  fs::create_directory_symlink(env.root / "elsewhere", dst);
  EXPECT_NE(CopyAll(), 0);
  EXPECT_TRUE(fs::is_empty(env.root / "elsewhere"));
}

// The destination folder is skipped while listing the source, so Dawnex is not copied into itself
// and no Dawnex/Dawnex appears.
TEST_F(TreeCopy, SkipsADestinationInsideTheSource) {
  // The medium is drive C itself: C:\Dawnex\ lies inside the folder being copied.
  Write(env.driveC / "orvisetup.exe", "setup", true);
  Write(env.driveC / "Orvelina" / "orvi43.exe", "console", true);
  fs::current_path(env.driveC);
  ASSERT_EQ(CopyAll(), 0);
  EXPECT_EQ(Names(dst), (std::set<std::string>{"Orvelina", "orvisetup.exe"}));
  EXPECT_FALSE(fs::exists(dst / "Dawnex"));
}

// Every entry collides with itself and is copied beside; the copies made during the run are not
// copied again, so the walk ends with four names.
TEST_F(TreeCopy, CopyingAFolderOntoItselfEnds) {
  Write(dst / "a.txt", "a");
  Write(dst / "Sub" / "b.txt", "b");
  fs::current_path(dst);
  ASSERT_EQ(CopyAll(), 0);
  EXPECT_EQ(Names(dst), (std::set<std::string>{"Sub", "Sub - Copy", "a - Copy.txt", "a.txt"}));
  EXPECT_EQ(Names(dst / "Sub - Copy"), (std::set<std::string>{"b.txt"}));
}

// The callback returns false on its third call (3 < 3 fails), so the copy stops with
// kErrorCancelled and the abort flag after two entries; it is reset because it refers to locals of
// this test.
TEST_F(TreeCopy, DispatchesEventsAndCanBeAborted) {
  for (int i = 0; i < 5; ++i) Write(src / ("f" + std::to_string(i)), "x");
  int calls = 0;
  shell::SetProgressCallback([&](const shell::CopyProgress&) { return ++calls < 3; });
  bool aborted = false;
  EXPECT_EQ(CopyAll("*.*", "C:\\Dawnex\\", &aborted), shell::kErrorCancelled);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Names(dst).size(), 2u);  // the two entries before the abort
  shell::SetProgressCallback({});
}

// The file is over three MiB, so at least four calls mean that some are made while its content is
// being copied, not just before it.
TEST_F(TreeCopy, LargeFilesDispatchEventsBetweenBlocks) {
  Write(src / "big.bin", std::string(3 * 1024 * 1024 + 5, 'b'));
  int calls = 0;
  shell::SetProgressCallback([&](const shell::CopyProgress&) { return ++calls > 0; });
  ASSERT_EQ(CopyAll(), 0);
  EXPECT_GE(calls, 4);  // before the entry and after each full block
  EXPECT_EQ(fs::file_size(dst / "big.bin"), 3u * 1024 * 1024 + 5);
  shell::SetProgressCallback({});
}

// A mask that matches nothing gives kErrorNoFiles; a file where the destination folder should be
// gives an error and is left unchanged.
TEST_F(TreeCopy, FailuresReturnAnErrorCode) {
  EXPECT_EQ(CopyAll(), shell::kErrorNoFiles);  // an empty medium installs nothing
  Write(src / "a.txt", "a");
  fs::remove_all(dst);
  Write(dst, "a file where the folder should be");
  EXPECT_NE(CopyAll(), 0);
  EXPECT_EQ(Read(dst), "a file where the folder should be");
}

// A special file is no file to copy: skipped, recorded with its kind, and the copy goes on; the
// result says that not everything was copied.
TEST_F(TreeCopy, SpecialFilesAreSkippedAndTheRestIsCopied) {
  // A FIFO and a bound socket sit between ordinary files, so the copy must go past each of them;
  // the socket path is checked to fit sun_path before strcpy.
  Write(src / "DOC" / "a.hlp", "a");
  ASSERT_EQ(::mkfifo((src / "DOC" / "b.fifo").c_str(), 0600), 0);
  Write(src / "DOC" / "c.hlp", "c");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (src / "DOC" / "d.sock").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  Write(src / "Orvelina" / "orvi43.exe", "console", true);
  // The skips give kErrorAccessDenied while every other entry is still copied; each skip is kept
  // as a failure with its kind in the reason.
  EXPECT_EQ(CopyAll(), shell::kErrorAccessDenied);
  ::close(sock);
  EXPECT_EQ(Names(dst / "DOC"), (std::set<std::string>{"a.hlp", "c.hlp"}));
  EXPECT_EQ(Read(dst / "Orvelina" / "orvi43.exe"), "console");
  const auto failures = shell::Failures(shell::LastFileOperation());
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0]->source, src / "DOC" / "b.fifo");
  EXPECT_EQ(shell::FailureReason(*failures[0]), "особый файл (канал FIFO), не копируется");
  EXPECT_EQ(failures[1]->source, src / "DOC" / "d.sock");
  EXPECT_EQ(shell::FailureReason(*failures[1]), "особый файл (сокет), не копируется");
}

// A failure that stops the copy names the host path where it happened and keeps the errno.
TEST_F(TreeCopy, AFailureNamesItsHostPathAndSide) {
  // The only failure is at the destination folder path itself, with ENOTDIR kept as its error.
  Write(src / "a.txt", "a");
  Write(dst, "a file where the folder should be");
  EXPECT_NE(CopyAll(), 0);
  const auto failures = shell::Failures(shell::LastFileOperation());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0]->source, dst);
  EXPECT_TRUE(failures[0]->atDestination);
  EXPECT_EQ(failures[0]->error, ENOTDIR);
  EXPECT_EQ(shell::FailureReason(*failures[0]), "на месте папки стоит файл");
}

// Reasons depend on errno and on the side: EACCES reads as no write right at the destination and
// no read right at the source; an errno without its own text falls back to "системная ошибка" and
// its number.
TEST(CopyFailure, ReasonsInTheOperatorsWords) {
  const struct {
    int error;
    bool atDestination;
    const char* reason;
  } cases[] = {
      {ENOSPC, true, "нет места на диске"},
      {EDQUOT, true, "превышена дисковая квота"},
      {EFBIG, true, "превышен предельный размер файла"},
      {EROFS, true, "файловая система только для чтения"},
      {EACCES, true, "только для чтения: нет права на запись"},
      {EACCES, false, "нет права на чтение"},
      {EIO, false, "ошибка ввода-вывода"},
      {EXDEV, true, "системная ошибка 18"},
  };
  for (const auto& c : cases) {
    // Fields in order: kind, source path, two empty values, error and the destination flag.
    shell::CopyEvent e{shell::CopyEvent::Failed, "/x", {}, {}, c.error, c.atDestination};
    EXPECT_EQ(shell::FailureReason(e), c.reason) << c.error;
  }
  // An event that is not a failure has an empty reason.
  EXPECT_EQ(shell::FailureReason({shell::CopyEvent::File, "/x", "/y", {}}), "");
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool match;
};

// Windows rules as tested: "*.*" matches any name, with or without a dot, matching ignores case,
// "a.*" matches "a", and "?" matches one whole character even when UTF-8 spends several bytes on
// it.
TEST(Wildcard, WindowsRules) {
  const WildcardCase cases[] = {
      {"*.*", "README", true},      {"*.*", "a.b.c", true},     {"*.*", ".hidden", true},
      {"*.*", "Orvelina", true},    {"*", "x", true},           {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},       {"a?c", "ac", false},
      {"orvi*.exe", "ORVI43.EXE", true}, {"*.exe", "orvi43.ico", false}, {"a.*", "a", true},
      {"?", "ж", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace

// The size limit is set in a forked child so the test process keeps its own limit; the child
// ignores SIGXFSZ as the installer does, so an oversize write fails instead of ending the process,
// and reports through _exit: 0 for kErrorDiskFull, 2 if the limit cannot be set, 3 for any other
// result.
TEST_F(TreeCopy, PastTheFileSizeLimitTheCopyFailsWithDiskFullAndTheInstallerRunsOn) {
  Write(src / "big.bin", std::string(100000, 'b'));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // as the installer starts: the limit, then its own start-up call
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
    sysutils::IgnoreFileSizeSignal();
    ::_exit(CopyAll() == shell::kErrorDiskFull ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A signal death means the file-size signal was not ignored.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(dst / "big.bin")) << "no half copy is left";
}
