#include "show/ShowFile.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace orvi {
namespace {

fs::path FixedHostPath(const char* path) {
  auto host = winpath::ToHost(path);
  if (!host) throw sysutils::EInOutError::ForFile(3, path);
  return *host;
}

fs::path AutosaveHostPath() { return FixedHostPath(AutosaveFilePath); }

// Reads `image` from the regular file `host`; leaves it unchanged on failure. NotFound when
// there is no such file.
LoadResult ReadShowImage(ShowData& data, const std::optional<fs::path>& host) {
  // Only a name with nothing at it is not found; a folder, a FIFO or a device there is read and
  // refused with a message that names it and says what it is.
  if (!host || !sysutils::NameTaken(*host)) return LoadResult::NotFound;
  // Read into a buffer first so that a short or unreadable file leaves the show as it was.
  std::vector<std::uint8_t> image(ShowFileSize);
  sysutils::ReadRecords(*host, image.data(), image.size());
  std::copy(image.begin(), image.end(), data.ShowMemory.begin());
  return LoadResult::Loaded;
}

}  // namespace

LoadResult BlocOpenFile(ShowData& data, const std::string& fileName) {
  if (ReadShowImage(data, winpath::MapStoredPath(fileName)) == LoadResult::NotFound) return LoadResult::NotFound;
  data.HasFileName = true;
  return LoadResult::Loaded;
}

void SaveShowFile(ShowData& data, const std::string& fileName) {
  std::copy(HeaderTemplate.begin(), HeaderTemplate.end(),
            data.ShowMemory.begin() + ShowHeaderTextOfs);
  const ShowImage image = ImageAsWritten(data);
  sysutils::WriteFileChecked(winpath::HostPathForWrite(fileName), image.data(), ShowFileSize);
  data.HasFileName = true;
}

void WriteAutosave(const ShowData& data) {
  const ShowImage image = ImageAsWritten(data);
  sysutils::WriteFileChecked(AutosaveHostPath(), image.data(), ShowFileSize);
}

// The mark's bytes: '1' or '0' for whether the show had a file name, then the held name as it
// stands (any bytes, so a name is never cut at a line break).
void WriteKeptShowMark(const KeptShow& kept) {
  const std::string bytes = (kept.hasFileName ? "1" : "0") + kept.fileName;
  sysutils::WriteFileChecked(FixedHostPath(KeptShowMarkPath), bytes.data(), bytes.size());
}

void RemoveKeptShowMark() {
  if (auto host = winpath::ToHost(KeptShowMarkPath)) ::unlink(host->c_str());
}

std::optional<KeptShow> ReadKeptShowMark() {
  const auto host = winpath::ToHost(KeptShowMarkPath);
  if (!host || !sysutils::NameTaken(*host)) return std::nullopt;
  std::string bytes;
  try {
    bytes = sysutils::ReadRegularFile(*host, 1 << 16);
  } catch (const sysutils::EInOutError&) {
    bytes.clear();
  }
  if (bytes.empty() || (bytes[0] != '0' && bytes[0] != '1')) {
    ::unlink(host->c_str());
    return std::nullopt;
  }
  return KeptShow{bytes.substr(1), bytes[0] == '1'};
}

LoadResult LoadKeptShow(ShowData& data, const KeptShow& kept) {
  if (ReadShowImage(data, winpath::ToHost(AutosaveFilePath)) == LoadResult::NotFound) return LoadResult::NotFound;
  data.HasFileName = kept.hasFileName;
  return LoadResult::Loaded;
}

bool HasUnsavedChanges(const ShowData& data, const std::optional<ShowImage>& saved) {
  if (!saved) return true;
  ShowImage now = ImageAsWritten(data);
  now[HdrCurScenePos] = (*saved)[HdrCurScenePos];
  return !std::equal(now.begin(), now.begin() + ShowFileSize, saved->begin());
}

std::string AutosaveStatusText(std::string_view heldFileName) {
  if (heldFileName.empty()) return {};
  return AutosaveStatusPrefix + winpath::FileNamePart(heldFileName);
}

void AutoColorChange(ShowImage& show) {
  show[HdrColorRPos] = static_cast<std::uint8_t>(show[HdrColorRPos] + 103);
  show[HdrColorGPos] = static_cast<std::uint8_t>(show[HdrColorGPos] + 43);
  show[HdrColorBPos] = static_cast<std::uint8_t>(show[HdrColorBPos] + 223);  // - 33 mod 256
}

int GraphZoomPositionAfterOpen(const ShowImage& show) {
  const int last = show[HdrLastScenePos];
  if (last == 0) return 3;
  return std::clamp(256 / last, 0, 3);
}

std::string ShortFileName(std::string_view path, std::size_t maxChars) {
  const std::string name = winpath::FileNamePart(path);
  // Count characters, not bytes: a UTF-8 continuation byte does not start a character.
  std::size_t end = 0;
  std::size_t chars = 0;
  while (end < name.size() && chars < maxChars) {
    ++end;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  std::string shortName = name.substr(0, end);
  if (const auto point = shortName.rfind('.'); point != std::string::npos) shortName.resize(point);
  return shortName;
}

}  // namespace orvi
