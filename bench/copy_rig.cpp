// The installer's tree copy against `cp -a`, on one generated tree of small files, in one run.
//
//   copy_rig [--files N]    N small files (default 40000) in folders of 200
//
// Prints, for the same tree: `cp -a`, the bare tree copy (no progress callback) and the
// installer's own copy step (its window offscreen, dispatching its events as it does for the
// operator): the wall time of each, the installer's against `cp -a`, and how often the installer
// dispatched its window's events (count; median, p99 and longest gap), which bounds how late the
// progress, Cancel and the close box answer. Everything lives in a temporary folder that is removed at the end.

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Setup.h"
#include "shell/filecopy.h"
#include "shell/xdg.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::optional<long> ParseFiles(int argc, char** argv) {
  long files = 40000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--files" && i + 1 < argc) {
      char* end = nullptr;
      files = std::strtol(argv[++i], &end, 10);
      if (!end || *end || files < 1 || files > 10000000) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return files;
}

// N files of 64..2111 bytes, 200 to a folder, two levels deep.
void MakeTree(const fs::path& root, long files) {
  std::string content(2112, 'x');
  for (long i = 0; i < files; ++i) {
    const fs::path dir = root / ("group" + std::to_string(i / 2000)) / ("folder" + std::to_string(i / 200));
    if (i % 200 == 0) fs::create_directories(dir);
    std::ofstream(dir / ("file" + std::to_string(i) + ".dat"), std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(64 + (i * 37) % 2048));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<long> files = ParseFiles(argc, argv);
  if (!files) {
    std::fprintf(stderr, "usage: %s [--files N]\n", argv[0]);
    return 2;
  }
  std::string tmpl = (fs::temp_directory_path() / "orvi-copy-rig-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 1;
  const fs::path root = tmpl;
  const fs::path tree = root / "tree";
  ::setenv("ORVI_DRIVE_C", (root / "drive_c").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  MakeTree(tree, *files);
  std::printf("tree: %ld files in %ld folders\n", *files, (*files + 199) / 200);

  auto t0 = Clock::now();
  const int cp = xdg::RunProgram({"cp", "-a", tree.string(), (root / "cp").string()});
  const double cpSeconds = Seconds(Clock::now() - t0);

  // The bare copy: what the tree copy costs without any window.
  fs::create_directories(root / "bare");
  const std::string from = tree.string() + "/*.*" + std::string(1, '\0');
  const std::string to = (root / "bare").string() + std::string(1, '\0');
  shell::SHFILEOPSTRUCTA op;
  op.wFunc = shell::FO_COPY;
  op.pFrom = from.c_str();
  op.pTo = to.c_str();
  op.fFlags = shell::FOF_NOCONFIRMATION | shell::FOF_RENAMEONCOLLISION;
  shell::SetProgressCallback({});
  t0 = Clock::now();
  const int bare = shell::SHFileOperationA(&op);
  const double bareSeconds = Seconds(Clock::now() - t0);

  // The installer's copy step, into C:\Dawnex\ of the rig's drive C.
  std::vector<Clock::time_point> pumps;
  setup::SetupServices services;
  services.mediumFolder = QString::fromStdString(tree.string());
  services.pumpEvents = [&pumps] {
    pumps.push_back(Clock::now());
    QCoreApplication::processEvents();
  };
  double installerSeconds = 0;
  int installer = -1;
  double longestGapMs = 0;
  std::vector<double> gapsMs;  // between dispatches, the copy's start and end included
  {
    setup::TFormSetup form(services);
    form.show();
    QCoreApplication::processEvents();
    t0 = Clock::now();
    installer = form.CopyWithDir();
    const auto t1 = Clock::now();
    installerSeconds = Seconds(t1 - t0);
    Clock::time_point last = t0;
    for (const Clock::time_point& p : pumps) {
      gapsMs.push_back(Seconds(p - last) * 1000);
      last = p;
    }
    gapsMs.push_back(Seconds(t1 - last) * 1000);
    std::sort(gapsMs.begin(), gapsMs.end());
    longestGapMs = gapsMs.back();
  }

  std::printf("cp -a:              %8.3f s  (exit %d)\n", cpSeconds, cp);
  std::printf("tree copy, bare:    %8.3f s  (result %d)  %.2f x cp -a\n", bareSeconds, bare, bareSeconds / cpSeconds);
  std::printf("installer's copy:   %8.3f s  (result %d)  %.2f x cp -a\n", installerSeconds, installer,
              installerSeconds / cpSeconds);
  std::printf("event dispatches:   %zu; gap between them: median %.1f ms, p99 %.1f ms, longest %.1f ms\n",
              pumps.size(), gapsMs[gapsMs.size() / 2], gapsMs[gapsMs.size() * 99 / 100], longestGapMs);

  std::error_code ec;
  fs::remove_all(root, ec);
  return cp == 0 && bare == 0 && installer == 0 ? 0 : 1;
}
