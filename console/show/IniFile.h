// A small INI file: string values in sections, as the console's settings file uses them.
//
// The file is read whole when the object is made and written whole by UpdateFile, so the old file
// is replaced only by a complete new one. Everything the console does not know (other sections and
// keys, comments, blank lines, their order) is kept; a key is replaced where it stands, a new key is
// added at the end of its section, a new section at the end of the file. Section and key names
// compare case-insensitively. The text is written in UTF-8; a file that is not valid UTF-8 is read
// as Windows-1251. CR LF, LF and a lone CR all end a line; a NUL ends the text of its line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sysutils/sysutils.h"

namespace orvi {

// A settings file that cannot be written. The message names the file; Code() is the underlying
// I/O error code. Derives from the one I/O error type, so the common error guard shows it.
class EIniFileException : public sysutils::EInOutError {
 public:
  EIniFileException(int code, const std::filesystem::path& file);
  // The same error with the reason appended to the message.
  EIniFileException(int code, const std::filesystem::path& file, const std::string& reason);
};

class IniFile {
 public:
  // Reads `file` when it exists. A missing or unreadable file reads as empty; only a regular file
  // is read (a folder or a FIFO is unreadable, never waited on).
  explicit IniFile(std::filesystem::path file);

  // The value of `key` in `section`, trimmed of surrounding blanks; `def` when either is missing.
  // A key with nothing after "=" gives the empty string.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // Sets the value in memory (up to a NUL); UpdateFile writes it. A value holding a line break
  // (CR or LF) would become lines of its own: it is not taken, the key keeps what it had, and
  // UpdateFile reports it.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Writes the whole text to the file. Throws EIniFileException; the old file then stays as it
  // was. A file that exists but could not be read is not replaced (its content would be lost).
  // After refused values the rest is written and then the refusal is thrown, naming the keys.
  void UpdateFile() const;

  const std::filesystem::path& FileName() const { return file_; }
  // Why the file that exists could not be read (the I/O error naming it); empty when it was read
  // or is missing.
  const std::string& ReadError() const { return readError_; }

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
  bool crlf_ = false;        // the file used CR LF line ends; they are kept
  bool unreadable_ = false;  // the file exists but its bytes could not be read
  std::string readError_;
  std::vector<std::string> refused_;  // "section/key" of values that held a line break
};

// Windows-1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 text to Windows-1251 bytes, one byte per character; nothing when the code page lacks one
// of its characters or the text is not well-formed UTF-8.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);
// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace orvi
