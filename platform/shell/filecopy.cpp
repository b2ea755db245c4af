/*
 * Copies files and folder trees for a copy-only SHFileOperationA. It splits the source and target
 * lists, maps Windows-style paths to host paths and opens the destination folder. For each source
 * pattern it lists the source folder and filters it with MatchesWildcard. TreeCopy then copies the
 * matching entries through descriptor-relative calls: it renames on name collisions, can merge
 * into existing folders, and counts special files instead of copying them. Every step is logged as
 * a CopyEvent in the global record that LastFileOperation returns, which the next operation
 * resets. The global progress callback is called per entry and per full block, and it can cancel
 * the copy.
 */
#include "shell/filecopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <unordered_map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace shell {
namespace {

// TreeCopy takes its own copy of the callback when an operation starts, so setting a new one
// mid-operation has no effect on that operation.
ProgressCallback g_progress;
CopyRecord g_record;

// 1 MiB: the read size, and how often progress is reported inside a large file.
constexpr std::size_t kBlock = 1 << 20;

int CodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrorNoFiles;
    // ELOOP counts as access denied because O_NOFOLLOW opens of a link fail with it.
    case EACCES: case EPERM: case EROFS: case ELOOP: return kErrorAccessDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return kErrorDiskFull;
    default: return kErrorUnknown;
  }
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Gives up ownership so the caller can close the descriptor itself and check the result.
  int release() { int f = fd_; fd_ = -1; return f; }

 private:
  int fd_;
};

// Names in a folder open as `dirfd`, sorted, without "." and "..". Empty on failure (errno set).
bool ListFolder(int dirfd, std::vector<std::string>& names) {
  names.clear();
  // fdopendir takes the descriptor and closedir closes it, so a fresh descriptor is opened and the
  // caller's dirfd stays open.
  int dupfd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dupfd < 0) return false;
  DIR* dir = ::fdopendir(dupfd);
  if (!dir) {
    ::close(dupfd);
    return false;
  }
  // readdir returns null both at the end and on error; only errno tells them apart.
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  // closedir could change errno, so its value is saved first and restored before returning.
  int err = errno;
  ::closedir(dir);
  // Sorting by bytes gives a fixed order, so collision numbers follow name order.
  std::sort(names.begin(), names.end());
  errno = err;
  return err == 0;
}

// Only A-Z are folded; non-ASCII bytes must match exactly.
std::string FoldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
std::size_t CharLen(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4. A continuation
  // byte or any other byte counts as 1, and min clips a sequence cut off at the end.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, s.size() - i);
}

// Backtracks only to the last '*' seen, and '?' takes one whole UTF-8 character. For "*.txt"
// against "a.b.txt", the first '.' fails against "b", the star then takes "a.b", and the remaining
// ".txt" matches.
bool Glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starN = ni;
    } else if (pi < p.size() && p[pi] == '?') {
      ++pi;
      ni += CharLen(n, ni);
    } else if (pi < p.size() && p[pi] == n[ni]) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP;
      starN += CharLen(n, starN);
      ni = starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

using NodeId = std::pair<dev_t, ino_t>;

class TreeCopy {
 public:
  TreeCopy(CopyRecord& record, ProgressCallback progress)
      : record_(record), progress_(std::move(progress)) {}

  // Nodes recorded here are skipped as sources, so a copy never walks into its own destination or
  // into a folder it just created.
  void Protect(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) == 0) skip_.insert({st.st_dev, st.st_ino});
  }

  void MergeFolders(bool merge) { merge_ = merge; }

  // Specials skipped so far: the operation's result is an error even when all else was copied.
  int SpecialsSkipped() const { return specials_; }

  // Copies `names` (entries of the folder srcDir) into dstDir. 0 or an error code.
  int CopyEntries(int srcDir, const fs::path& srcPath, const std::vector<std::string>& names,
                  int dstDir, const fs::path& dstPath) {
    std::vector<std::string> existing;
    if (!ListFolder(dstDir, existing)) return FailAt(dstPath, errno, "cannot list destination");
    Taken taken;
    taken.reserve(existing.size() + names.size());
    for (std::string& e : existing) taken.emplace(winpath::FoldComponent(e), std::move(e));
    for (const std::string& name : names) {
      int rc = CopyEntry(srcDir, srcPath / name, name, dstDir, dstPath, taken);
      if (rc != 0) return rc;
    }
    return 0;
  }

 private:
  bool Pump(const fs::path& current) {
    progress_state_.current = current;
    if (progress_ && !progress_(progress_state_)) {
      record_.aborted = true;
      record_.events.push_back({CopyEvent::Aborted, current, {}, "aborted"});
      return false;
    }
    return true;
  }

  // A failure at `where` on the source side; FailAt for the destination side.
  int Fail(const fs::path& where, int err, const std::string& what, bool atDestination = false) {
    // Callers return this code at once, so the first failure ends the whole operation.
    record_.events.push_back({CopyEvent::Failed, where, {}, what + ": " + std::strerror(err), err, atDestination});
    return CodeFromErrno(err);
  }
  int FailAt(const fs::path& where, int err, const std::string& what) { return Fail(where, err, what, true); }

  // The names of a destination folder, by their folded form (names compare case-insensitively).
  using Taken = std::unordered_map<std::string, std::string>;

  // Tries the name, then CollisionName attempts 1, 2 and so on until the folded form is free. It
  // registers the choice, so later entries of the same batch avoid it too: "a.txt" taken gives "a
  // - Copy.txt", then "a - Copy (2).txt".
  std::string FreeName(const std::string& name, bool isFolder, Taken& taken) {
    std::string chosen = name;
    std::string folded = winpath::FoldComponent(chosen);
    for (int attempt = 1; taken.count(folded); ++attempt) {
      chosen = CollisionName(name, isFolder, attempt);
      folded = winpath::FoldComponent(chosen);
    }
    taken.emplace(std::move(folded), chosen);
    return chosen;
  }

  // With merging on: the real folder (no link) of the destination that bears this name, if any.
  const std::string* FolderToMerge(const std::string& name, int dstDir, const Taken& taken) const {
    if (!merge_) return nullptr;
    auto it = taken.find(winpath::FoldComponent(name));
    if (it == taken.end()) return nullptr;
    struct stat st{};
    // A link or file of that name is not merged into; the caller falls back to a new name.
    if (::fstatat(dstDir, it->second.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
      return nullptr;
    return &it->second;
  }

  int CopyEntry(int srcDir, const fs::path& srcPath, const std::string& name, int dstDir,
                const fs::path& dstFolder, Taken& taken) {
    // Cancellation is checked before each entry.
    if (!Pump(srcPath)) return kErrorCancelled;
    struct stat lst{};
    if (::fstatat(srcDir, name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
      return Fail(srcPath, errno, "cannot read source");
    // The test uses lst, the entry itself and not a link's target.
    if (skip_.count({lst.st_dev, lst.st_ino})) {
      record_.events.push_back({CopyEvent::SkippedDestination, srcPath, {}, "destination or own copy"});
      return 0;
    }
    struct stat st = lst;
    bool isLink = S_ISLNK(lst.st_mode);
    bool copyLinkAsLink = false;
    if (isLink) {
      struct stat target{};
      // A link to a regular file is copied as that file; any other link stays a link.
      if (::fstatat(srcDir, name.c_str(), &target, 0) == 0 && S_ISREG(target.st_mode))
        st = target;
      else
        copyLinkAsLink = true;
    }
    const bool isFolder = !copyLinkAsLink && S_ISDIR(st.st_mode);
    if (!copyLinkAsLink && !isFolder && !S_ISREG(st.st_mode)) {
      const char* kind = S_ISFIFO(st.st_mode) ? "fifo"
                         : S_ISSOCK(st.st_mode) ? "socket"
                         : (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) ? "device"
                                                                          : "special";
      record_.events.push_back({CopyEvent::Special, srcPath, {}, kind});
      // Counted and logged, but the copy goes on; the final result turns into access denied.
      ++specials_;
      return 0;
    }
    if (isFolder) {
      // A merged folder keeps its existing destination name, so no Renamed event is logged.
      if (const std::string* into = FolderToMerge(name, dstDir, taken)) {
        ++progress_state_.entriesDone;
        return MergeFolder(srcDir, srcPath, name, dstDir, dstFolder / *into, *into);
      }
    }
    const std::string dstName = FreeName(name, isFolder, taken);
    const fs::path dstPath = dstFolder / dstName;
    if (dstName != name)
      record_.events.push_back({CopyEvent::Renamed, srcPath, dstPath, name + " -> " + dstName});
    ++progress_state_.entriesDone;

    if (copyLinkAsLink) return CopyLink(srcDir, srcPath, name, dstDir, dstPath, dstName);
    if (isFolder) return CopyFolder(srcDir, srcPath, name, st, dstDir, dstPath, dstName);
    return CopyFile(srcDir, srcPath, name, st, dstDir, dstPath, dstName);
  }

  int CopyLink(int srcDir, const fs::path& srcPath, const std::string& name, int dstDir,
               const fs::path& dstPath, const std::string& dstName) {
    std::string target(4096, '\0');
    // readlinkat adds no terminator; the resize below trims the buffer to the bytes read.
    ssize_t n = ::readlinkat(srcDir, name.c_str(), target.data(), target.size());
    if (n < 0) return Fail(srcPath, errno, "cannot read link");
    target.resize(static_cast<std::size_t>(n));
    if (::symlinkat(target.c_str(), dstDir, dstName.c_str()) != 0)
      return FailAt(dstPath, errno, "cannot create link");
    record_.events.push_back({CopyEvent::Link, srcPath, dstPath, target});
    return 0;
  }

  int CopyFolder(int srcDir, const fs::path& srcPath, const std::string& name, const struct stat& st,
                 int dstDir, const fs::path& dstPath, const std::string& dstName) {
    // The folder is created 0700 and gets its source mode only after its contents, so a source
    // folder without write permission does not block filling its copy.
    if (::mkdirat(dstDir, dstName.c_str(), 0700) != 0) return FailAt(dstPath, errno, "cannot create folder");
    // Reopened with O_NOFOLLOW, so a link put in its place makes this open fail.
    Fd dst(::openat(dstDir, dstName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dst.ok()) return FailAt(dstPath, errno, "cannot open new folder");
    Protect(dst.get());
    record_.events.push_back({CopyEvent::Folder, srcPath, dstPath, {}});
    Fd src(::openat(srcDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!src.ok()) return Fail(srcPath, errno, "cannot open folder");
    std::vector<std::string> names;
    if (!ListFolder(src.get(), names)) return Fail(srcPath, errno, "cannot list folder");
    int rc = CopyEntries(src.get(), srcPath, names, dst.get(), dstPath);
    ::fchmod(dst.get(), st.st_mode & 07777);
    return rc;
  }

  // Copies the folder's entries into the namesake that exists at the destination; the folder
  // there keeps its mode, and names inside it that exist get new names as everywhere.
  int MergeFolder(int srcDir, const fs::path& srcPath, const std::string& name, int dstDir,
                  const fs::path& dstPath, const std::string& dstName) {
    Fd dst(::openat(dstDir, dstName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dst.ok()) return FailAt(dstPath, errno, "cannot open folder");
    Protect(dst.get());
    record_.events.push_back({CopyEvent::Folder, srcPath, dstPath, "merged"});
    Fd src(::openat(srcDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!src.ok()) return Fail(srcPath, errno, "cannot open folder");
    std::vector<std::string> names;
    if (!ListFolder(src.get(), names)) return Fail(srcPath, errno, "cannot list folder");
    return CopyEntries(src.get(), srcPath, names, dst.get(), dstPath);
  }

  int CopyFile(int srcDir, const fs::path& srcPath, const std::string& name, const struct stat& st,
               int dstDir, const fs::path& dstPath, const std::string& dstName) {
    // O_NONBLOCK keeps the open from waiting, as it would for a fifo.
    Fd src(::openat(srcDir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!src.ok()) return Fail(srcPath, errno, "cannot open file");
    // O_EXCL | O_NOFOLLOW: never overwrite, never write through a link.
    Fd dst(::openat(dstDir, dstName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!dst.ok()) return FailAt(dstPath, errno, "cannot create file");
    // Removes the partly written file on every later failure or cancel.
    auto discard = [&](int rc) {
      ::unlinkat(dstDir, dstName.c_str(), 0);
      return rc;
    };
    // Allocated once, on the first file, then reused.
    if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kBlock);
    char* const buf = buf_.get();
    for (;;) {
      ssize_t got = ::read(src.get(), buf, kBlock);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return discard(Fail(srcPath, errno, "read failed"));
      if (got == 0) break;
      // Loops over short writes until the whole block is written.
      for (ssize_t off = 0; off < got;) {
        ssize_t put = ::write(dst.get(), buf + off, static_cast<std::size_t>(got - off));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return discard(FailAt(dstPath, errno, "write failed"));
        off += put;
      }
      progress_state_.bytesCopied += static_cast<std::uint64_t>(got);
      record_.bytesCopied += static_cast<std::uint64_t>(got);
      // Progress is reported only after a full block, so small files get no report inside the
      // file.
      if (static_cast<std::size_t>(got) == kBlock && !Pump(srcPath)) return discard(kErrorCancelled);
    }
    // & 07777 keeps the permission bits along with setuid, setgid and sticky.
    if (::fchmod(dst.get(), st.st_mode & 07777) != 0) return discard(FailAt(dstPath, errno, "chmod failed"));
    // Closing after release makes a failing close count as a failure, and the destructor does not
    // close the descriptor a second time.
    if (::close(dst.release()) != 0) return discard(FailAt(dstPath, errno, "close failed"));
    record_.events.push_back({CopyEvent::File, srcPath, dstPath, {}});
    return 0;
  }

  CopyRecord& record_;
  ProgressCallback progress_;
  CopyProgress progress_state_;
  std::set<NodeId> skip_;
  std::unique_ptr<char[]> buf_;  // one block buffer for every file of the operation
  bool merge_ = false;
  int specials_ = 0;
};

// Reads NUL-terminated strings up to an empty one: "a\0b\0\0" gives {"a", "b"}. A null list gives
// none.
std::vector<std::string> SplitList(const char* list) {
  std::vector<std::string> out;
  if (!list) return out;
  while (*list) {
    out.emplace_back(list);
    list += out.back().size() + 1;
  }
  return out;
}

std::optional<fs::path> MapPath(const std::string& p) {
  // Windows-style paths go through winpath::ToHost, which can give no path; anything else is taken
  // as a host path.
  if (winpath::IsWindowsPath(p)) return winpath::ToHost(p);
  return fs::path(p);
}

int CopyPattern(const std::string& from, const fs::path& dst, int dstFd, TreeCopy& copy, CopyRecord& rec) {
  std::size_t cut = from.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string() : from.substr(0, cut + 1);
  std::string mask = cut == std::string::npos ? from : from.substr(cut + 1);
  fs::path srcFolder;
  if (folder.empty()) {
    std::error_code ec;
    // The current path is used only for the record; the open below uses ".".
    srcFolder = fs::current_path(ec);
    if (ec) srcFolder = ".";
  } else {
    auto mapped = MapPath(folder);
    if (!mapped) return kErrorInvalidParameter;
    srcFolder = *mapped;
  }
  rec.sourceFolder = srcFolder;
  Fd src(::open(folder.empty() ? "." : srcFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!src.ok()) return CodeFromErrno(errno);
  std::vector<std::string> all, names;
  if (!ListFolder(src.get(), all)) return CodeFromErrno(errno);
  for (const std::string& n : all)
    if (MatchesWildcard(mask, n)) names.push_back(n);
  // A pattern that matches nothing is an error and gets its own event.
  if (names.empty()) {
    rec.events.push_back({CopyEvent::Failed, srcFolder / mask, {}, "no file matches", ENOENT});
    return kErrorNoFiles;
  }
  return copy.CopyEntries(src.get(), srcFolder, names, dstFd, dst);
}

}  // namespace

ProgressCallback SetProgressCallback(ProgressCallback callback) {
  // Returns the callback that was set before.
  std::swap(callback, g_progress);
  return callback;
}

const CopyRecord& LastFileOperation() { return g_record; }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::string p = FoldAscii(pattern), n = FoldAscii(name);
  // A pattern such as "*.*" also matches "README" through the ".*" rule below.
  if (Glob(p, n)) return true;
  // Windows: a pattern ending in ".*" also matches a name that has no point at all.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos)
    return Glob(std::string_view(p).substr(0, p.size() - 2), n);
  return false;
}

std::string CollisionName(const std::string& name, bool isFolder, int attempt) {
  std::string stem = name, ext;
  std::size_t dot = name.rfind('.');
  // Folders, and names whose only point is the first character, keep the whole name as the stem:
  // (".bashrc", false, 1) gives ".bashrc - Copy".
  if (!isFolder && dot != std::string::npos && dot > 0) {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
  // Attempts 0 and 1 get no number; attempt 3 gives " - Copy (3)".
  std::string tag = attempt <= 1 ? " - Copy" : " - Copy (" + std::to_string(attempt) + ")";
  return stem + tag + ext;
}

// Special events are worded by their detail and Failed events by their errno; every other kind
// gives an empty text. EACCES and EPERM read differently on the destination side.
std::string FailureReason(const CopyEvent& e) {
  if (e.kind == CopyEvent::Special) {
    const std::string kind = e.detail == "fifo"     ? "канал FIFO"
                             : e.detail == "socket" ? "сокет"
                             : e.detail == "device" ? "устройство"
                                                    : "не обычный файл";
    return "особый файл (" + kind + "), не копируется";
  }
  if (e.kind != CopyEvent::Failed) return {};
  switch (e.error) {
    case ENOSPC: return "нет места на диске";
    case EDQUOT: return "превышена дисковая квота";
    case EFBIG: return "превышен предельный размер файла";
    case EROFS: return "файловая система только для чтения";
    case EACCES:
    case EPERM: return e.atDestination ? "только для чтения: нет права на запись" : "нет права на чтение";
    case ENOENT: return "нет такого файла или папки";
    case ELOOP: return "на месте папки или файла стоит ссылка";
    case ENOTDIR: return "на месте папки стоит файл";
    case EEXIST: return "такое имя уже занято";
    case ENAMETOOLONG: return "слишком длинное имя";
    case EIO: return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "не хватает памяти";
    case EINVAL: return "имя или операция недопустимы для этой файловой системы";
    default: return "системная ошибка " + std::to_string(e.error);
  }
}

// The pointers point into record.events; for the global record, they become invalid at the next
// SHFileOperationA.
std::vector<const CopyEvent*> Failures(const CopyRecord& record) {
  std::vector<const CopyEvent*> out;
  for (const CopyEvent& e : record.events)
    if (e.kind == CopyEvent::Failed || e.kind == CopyEvent::Special) out.push_back(&e);
  return out;
}

int SHFileOperationA(SHFILEOPSTRUCTA* op) {
  g_record = CopyRecord{};
  CopyRecord& rec = g_record;
  // Every return goes through finish, so rec.result and fAnyOperationsAborted are always set.
  auto finish = [&](int rc) {
    rec.result = rc;
    if (op) op->fAnyOperationsAborted = rec.aborted;
    return rc;
  };
  if (!op || op->wFunc != FO_COPY || !op->pFrom || !op->pTo) return finish(kErrorInvalidParameter);
  std::vector<std::string> sources = SplitList(op->pFrom);
  std::vector<std::string> targets = SplitList(op->pTo);
  // Exactly one target is accepted.
  if (sources.empty() || targets.size() != 1) return finish(kErrorInvalidParameter);
  auto dst = MapPath(targets[0]);
  if (!dst) return finish(kErrorInvalidParameter);
  rec.destination = *dst;

  std::error_code ec;
  // Errors are ignored here; the open below reports them.
  if (!fs::exists(fs::symlink_status(*dst, ec))) fs::create_directories(*dst, ec);
  if (fs::is_symlink(fs::symlink_status(*dst, ec))) {
    rec.events.push_back({CopyEvent::Failed, *dst, {}, "destination is a link", ELOOP, true});
    return finish(kErrorAccessDenied);
  }
  // O_NOFOLLOW also catches a link put in place after the check above.
  Fd dstFd(::open(dst->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dstFd.ok()) {
    int err = errno;
    rec.events.push_back(
        {CopyEvent::Failed, *dst, {}, std::string("cannot open destination: ") + std::strerror(err), err, true});
    return finish(CodeFromErrno(err));
  }
  TreeCopy copy(rec, g_progress);
  copy.MergeFolders(op->mergeFolders);
  // Keeps the destination itself from being copied when it lies inside a source folder.
  copy.Protect(dstFd.get());
  for (const std::string& from : sources) {
    int rc = CopyPattern(from, *dst, dstFd.get(), copy, rec);
    // The first failing source stops the rest of the sources.
    if (rc != 0) return finish(rc);
  }
  return finish(copy.SpecialsSkipped() > 0 ? kErrorAccessDenied : 0);
}

}  // namespace shell
