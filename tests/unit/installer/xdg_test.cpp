// Desktop Entry escaping and quoting, slugs, the argument-list runner, icon extraction.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestEnv.h"
#include "shell/icon.h"
#include "shell/xdg.h"

namespace {

TEST(Xdg, EscapesStringValues) {
  // Backslash, newline and tab are written as two-character escapes. A leading space becomes \s so
  // it is not stripped when read back.
  EXPECT_EQ(xdg::EscapeValue("a\\b\nc\td"), "a\\\\b\\nc\\td");
  EXPECT_EQ(xdg::EscapeValue(" lead"), "\\slead");
  EXPECT_EQ(xdg::EscapeValue("Orvelina 4.3"), "Orvelina 4.3");
}

TEST(Xdg, QuotesExecArguments) {
  EXPECT_EQ(xdg::QuoteExecArgument("/a b/c"), "\"/a b/c\"");
  EXPECT_EQ(xdg::QuoteExecArgument("$x`y\"z\\w%"), "\"\\$x\\`y\\\"z\\\\w%%\"");
  EXPECT_EQ(xdg::ExecValue({"/p/orvi43.exe"}, "%f"), "\"/p/orvi43.exe\" %f");
  // Two layers of escaping: Exec quoting doubles the backslash, then string-value escaping doubles
  // it again, so one backslash becomes four.
  EXPECT_EQ(xdg::ExecValue({"/p\\q"}), "\"/p\\\\\\\\q\"");  // four backslashes for one
}

TEST(Xdg, Slugs) {
  EXPECT_EQ(xdg::Slug("Orvelina 4.3"), "orvelina-4-3");
  EXPECT_EQ(xdg::Slug("  Orvelina  "), "orvelina");
  // Letters outside ASCII become the hex of their UTF-8 bytes. A name with no letters or digits
  // left, like "...", becomes "x".
  EXPECT_EQ(xdg::Slug("Свет 2"), "d0a1d0b2d0b5d182-2");
  EXPECT_EQ(xdg::Slug("..."), "x");
}

// Writing through a symlink has to leave the link in place and replace the target's content while
// keeping its mode. The single directory entry shows no temporary file is left beside the target.
TEST(Xdg, DesktopFilesAreWrittenThroughALinkToItsTargetKeepingTheMode) {
  // An applications folder kept elsewhere and linked in, a 0660 entry: both stay as they were.
  testenv::Folders env;
  const auto real = env.root / "real" / "orvelina.desktop";
  const auto link = env.data / "applications" / "orvelina.desktop";
  std::filesystem::create_directories(real.parent_path());
  std::filesystem::create_directories(link.parent_path());
  ASSERT_TRUE(xdg::WriteTextFile(real, "old\n"));
  ::chmod(real.c_str(), 0660);
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(xdg::WriteTextFile(link, "[Desktop Entry]\n"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(xdg::ReadTextFile(real), "[Desktop Entry]\n");
  struct stat st{};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real.parent_path()), {}), 1);
  // Reading a directory gives an empty string rather than failing the test with an error.
  EXPECT_EQ(xdg::ReadTextFile(env.root), "");  // a folder reads as nothing
}

TEST(Xdg, RunsProgramsWithAnArgumentListNotAShell) {
  testenv::Folders env;
  // The file name contains "; touch pwned". Passed as one argument without a shell, it only
  // creates that exact file.
  const auto marker = env.root / "marker; touch pwned";
  EXPECT_EQ(xdg::RunProgram({"touch", marker.string()}), 0);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
  // The program's exit status is returned, and -1 is returned when the program cannot be started
  // at all.
  EXPECT_EQ(xdg::RunProgram({"false"}), 1);
  EXPECT_EQ(xdg::RunProgram({"no-such-program-orvi"}), -1);
}

TEST(Icon, ExtractsTheLargestPngOfTheIcon) {
  testenv::Folders env;
  // Index 0 yields the 256-pixel image as PNG data, identical to the reference file. The icon has
  // no index 1.
  auto icon = shell::ExtractIconPng(ORVI_TEST_ICON, 0);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->size, 256);
  EXPECT_EQ(icon->png.substr(1, 3), "PNG");
  EXPECT_EQ(icon->png, testenv::Read(ORVI_TEST_ICON_PNG));
  EXPECT_FALSE(shell::ExtractIconPng(ORVI_TEST_ICON, 1));
  // A program's icon is the .ico beside it.
  std::filesystem::copy_file(ORVI_TEST_ICON, env.root / "orvi43.ico");
  testenv::Write(env.root / "orvi43.exe", "x", true);
  // Given a program path, the icon is taken from the .ico of the same name beside it. Upper-case
  // "ORVI43.EXE" still finds the lower-case files, so the name match ignores case.
  EXPECT_TRUE(shell::ExtractIconPng(env.root / "ORVI43.EXE", 0));
  testenv::Write(env.root / "bad.ico", "not an icon");
  EXPECT_FALSE(shell::ExtractIconPng(env.root / "bad.ico", 0));
}

}  // namespace
