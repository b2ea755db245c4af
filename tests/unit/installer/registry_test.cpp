// The HKEY_CLASSES_ROOT stand-in and the desktop projection of the "orv" association.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "registry/registry.h"

namespace fs = std::filesystem;
using testenv::Read;

namespace {

// A Windows path. The projection maps it onto env.driveC, as the host paths expected below show.
const std::string kExe = "C:\\Dawnex\\Orvelina\\orvi43.exe";

// RegisterFileType.
void RegisterOrv(registry::TRegistry& reg) {
  // The association is built in the order used by the Windows registry. The extension key's
  // default value names the type; the type key holds DefaultIcon ("program,0") and
  // shell\open\command (program "%1").
  reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
  reg.OpenKey(".orv", true);
  reg.WriteString("", "orvfile");
  reg.CloseKey();
  // CreateKey makes the type key without opening it; the next OpenKey then opens a subkey of it.
  reg.CreateKey("orvfile");
  reg.OpenKey("orvfile\\DefaultIcon", true);
  reg.WriteString("", kExe + ",0");
  reg.CloseKey();
  reg.OpenKey("orvfile\\shell\\open\\command", true);
  reg.WriteString("", kExe + " \"%1\"");
  reg.CloseKey();
}

// The same setup as the Program Manager tests: the installed tree sits under driveC/Dawnex, so the
// projection finds the program and its icon.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    env.MakeMedium(ORVI_TEST_ICON);
    fs::create_directories(env.driveC / "Dawnex");
    fs::copy(env.medium, env.driveC / "Dawnex", fs::copy_options::recursive);
  }
  // The HKEY_CLASSES_ROOT hive is kept as a .reg text file under the data folder.
  fs::path Store() const { return env.data / "orvelina" / "registry" / "HKEY_CLASSES_ROOT.reg"; }
  testenv::Folders env;
};

TEST_F(Registry, HoldsThePartsKeysAndValues) {
  registry::TRegistry reg;
  RegisterOrv(reg);
  // ReadValue takes a key path relative to HKEY_CLASSES_ROOT, and matching ignores case: "ORVFILE"
  // finds orvfile.
  EXPECT_EQ(registry::ReadValue(Store(), ".orv"), "orvfile");
  EXPECT_EQ(registry::ReadValue(Store(), "ORVFILE\\DefaultIcon"), "C:\\Dawnex\\Orvelina\\orvi43.exe,0");
  const auto command = registry::ReadValue(Store(), "orvfile\\shell\\open\\command");
  ASSERT_TRUE(command);
  EXPECT_EQ(*command, "C:\\Dawnex\\Orvelina\\orvi43.exe \"%1\"");
  // After kExe come five characters: a space, a quote, %, 1 and a quote.
  EXPECT_EQ(command->substr(kExe.size()), " \"%1\"");  // the 5 characters after the program
  // A key that exists but has no default value reads as an empty result, the same as a missing
  // value.
  EXPECT_FALSE(registry::ReadValue(Store(), "orvfile"));  // the type key has no value

  registry::Store store(Store());
  // The expected list includes the root key and the intermediate keys shell and shell\open, which
  // were never opened on their own. It is in ascending name order: '.' sorts before 'o', and 'D'
  // before 's'.
  store.Load("x");
  std::vector<std::string> keys;
  for (const auto& k : store.Keys()) keys.push_back(k.name);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT\\.orv", "HKEY_CLASSES_ROOT\\orvfile",
                      "HKEY_CLASSES_ROOT\\orvfile\\DefaultIcon", "HKEY_CLASSES_ROOT\\orvfile\\shell",
                      "HKEY_CLASSES_ROOT\\orvfile\\shell\\open", "HKEY_CLASSES_ROOT\\orvfile\\shell\\open\\command"}));
  const std::string text = Read(Store());
  // In the .reg text every backslash is doubled, quotes are escaped, and the default value is
  // written as @=.
  EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\orvfile\\shell\\open\\command]\n@=\"C:\\\\Dawnex\\\\Orvelina\\\\orvi43.exe \\\"%1\\\"\"\n"),
            std::string::npos)
      << text;
}

TEST_F(Registry, OpenWithoutCreateAndReadBack) {
  registry::TRegistry reg;
  // Opening without create fails on a missing key and does not create it, as the later reads show.
  EXPECT_FALSE(reg.OpenKey(".orv", false));
  RegisterOrv(reg);
  // ".ORV" opens the ".orv" key, because key names are matched without regard to case.
  ASSERT_TRUE(reg.OpenKey(".ORV", false));
  EXPECT_EQ(reg.ReadString(""), "orvfile");
  // A value name that was never written reads as empty.
  EXPECT_FALSE(reg.ReadString("Other"));
  reg.WriteString("", "orvfile");  // rewriting a value keeps one value
  EXPECT_EQ(registry::ReadValue(Store(), ".orv"), "orvfile");
  EXPECT_TRUE(reg.KeyExists("orvfile\\shell"));
}

TEST_F(Registry, AFailureRaisesTheRegistryError) {
  // A file sits where the store's folder belongs, so the store cannot be written. The first write
  // happens in OpenKey with create.
  testenv::Write(env.data / "orvelina" / "registry", "a file where the store's folder should be");
  registry::TRegistry reg;
  try {
    reg.OpenKey(".orv", true);
    FAIL() << "no exception";
  } catch (const registry::ERegistryException& e) {
    // The message text is pinned exactly, including the key name as it was passed in.
    EXPECT_STREQ(e.what(), "Failed to create key .orv");
  }
  try {
    reg.WriteString("", "orvfile");
    FAIL() << "no exception";
  } catch (const registry::ERegistryException& e) {
    // The empty default-value name appears in the message as ''.
    EXPECT_STREQ(e.what(), "Failed to set data for ''");
  }
}

// RegisterOrv completes the association, which runs the desktop projection. LastProjection reports
// the most recent run.
TEST_F(Registry, ProjectsTheCompleteAssociationForTheDesktop) {
  registry::TRegistry reg;
  RegisterOrv(reg);
  const auto& p = registry::LastProjection();
  ASSERT_TRUE(p.ran);
  // Google Test evaluates the streamed message only when the check fails, so front() runs only
  // when problems is not empty.
  EXPECT_TRUE(p.problems.empty()) << p.problems.front();
  EXPECT_EQ(p.mimeType, "application/x-orvfile");
  // update-mime-database exited with 0. The mime.cache check below shows it actually ran.
  EXPECT_EQ(p.updateMimeDatabase, 0);

  // The MIME type is "application/x-" followed by the type key's name. Its icon name replaces the
  // '/' with '-'.
  const std::string xml = Read(env.data / "mime" / "packages" / "registry-orvfile.xml");
  EXPECT_NE(xml.find("<mime-type type=\"application/x-orvfile\">"), std::string::npos);
  EXPECT_NE(xml.find("<glob pattern=\"*.orv\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<icon name=\"application-x-orvfile\"/>"), std::string::npos);
  EXPECT_NE(Read(env.data / "mime" / "globs2").find("application/x-orvfile:*.orv"), std::string::npos);
  EXPECT_TRUE(fs::exists(env.data / "mime" / "mime.cache"));  // the binary cache desktops read
  EXPECT_TRUE(fs::exists(env.data / "icons" / "hicolor" / "256x256" / "mimetypes" / "application-x-orvfile.png"));

  const fs::path handler = env.data / "applications" / "registry-orvfile.desktop";
  const std::string entry = Read(handler);
  const std::string exe = (env.driveC / "Dawnex" / "Orvelina" / "orvi43.exe").string();
  // A file path containing a space must arrive at the program as a single argument, placed after
  // the program.
  EXPECT_EQ(testenv::ExecArguments(entry, "/x/a show.orv"),
            (std::vector<std::string>{"env", "ORVI_DRIVE_C=" + env.driveC.string(), exe, "/x/a show.orv"}))
      << entry;
  // Here the working folder is the program's own folder, since the association gives no other.
  EXPECT_NE(entry.find("Path=" + (env.driveC / "Dawnex" / "Orvelina").string() + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("TryExec=" + exe + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-orvfile;\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon=registry-orvfile\n"), std::string::npos);
  int status = -1;
  std::string out = testenv::Capture("desktop-file-validate '" + handler.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");

  // With no mimeapps.list beforehand, the file holds only the Default Applications section and
  // this one line.
  EXPECT_EQ(Read(env.config / "mimeapps.list"),
            "[Default Applications]\napplication/x-orvfile=registry-orvfile.desktop;\n");
  ASSERT_FALSE(testenv::Which("xdg-mime").empty()) << "xdg-mime (xdg-utils) is needed";
  EXPECT_EQ(testenv::DefaultApplication("application/x-orvfile"), "registry-orvfile.desktop\n");
}

// An extension key that names a type with no open command is not projected, so no MIME or
// mimeapps.list files appear.
TEST_F(Registry, AnIncompleteAssociationIsNotProjected) {
  registry::TRegistry reg;
  reg.OpenKey(".orv", true);
  reg.WriteString("", "orvfile");
  reg.CloseKey();
  EXPECT_FALSE(fs::exists(env.data / "mime"));
  EXPECT_FALSE(fs::exists(env.config / "mimeapps.list"));
}

TEST_F(Registry, ASecondRegistrationLeavesOneEntry) {
  // The existing file has a comment, an Added Associations entry, another default, an older orv
  // handler and a final line with no newline. After two registrations, only the orv line may
  // change.
  testenv::Write(env.config / "mimeapps.list",
                 "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                 "text/plain=gedit.desktop;\napplication/x-orvfile=old.desktop;\n[Other]\nk=v");
  for (int round = 0; round < 2; ++round) {
    registry::TRegistry reg;
    RegisterOrv(reg);
  }
  EXPECT_EQ(Read(env.config / "mimeapps.list"),
            "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
            "text/plain=gedit.desktop;\napplication/x-orvfile=registry-orvfile.desktop;\n[Other]\nk=v");
  int packages = 0;
  for (const auto& e : fs::directory_iterator(env.data / "mime" / "packages")) packages += e.is_regular_file();
  EXPECT_EQ(packages, 1);
  const std::string globs = Read(env.data / "mime" / "globs2");
  // find equals rfind when "*.orv" appears at most once; both would be npos if it were absent.
  EXPECT_EQ(globs.find("*.orv"), globs.rfind("*.orv"));
}

struct MergeCase {
  const char* before;
  const char* after;
};

TEST(MimeappsMerge, TouchesNoOtherLine) {
  // The cases cover: an empty file gaining the section, an empty section gaining the key, and the
  // same key in another section left alone. A missing section is added after the unterminated last
  // line gets its newline. With CRLF lines, "a/b = old" is replaced by a line ending in a plain
  // \n, while the other lines keep \r\n.
  const MergeCase cases[] = {
      {"", "[Default Applications]\na/b=h.desktop;\n"},
      {"[Default Applications]\n", "[Default Applications]\na/b=h.desktop;\n"},
      {"[Default Applications]\nx/y=z;\n\n[Added Associations]\na/b=q;\n",
       "[Default Applications]\nx/y=z;\na/b=h.desktop;\n\n[Added Associations]\na/b=q;\n"},
      {"[Added Associations]\na/b=q;", "[Added Associations]\na/b=q;\n\n[Default Applications]\na/b=h.desktop;\n"},
      {"[Default Applications]\r\na/b = old;\r\nc/d=e;\r\n", "[Default Applications]\r\na/b=h.desktop;\nc/d=e;\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(registry::MergeKeyFileLine(c.before, "Default Applications", "a/b", "h.desktop;"), c.after) << c.before;
}

}  // namespace
