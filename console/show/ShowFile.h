// The show file: the one loader, the writers behind Save / Save as and the autosave, the file-name
// helpers of the show and conveyor labels, and the settings-cell rules that follow an open or a
// Save as. Plain C++; the windows run the dialogs, the caption, the status texts and the refresh.
//
// File names are the texts the console holds (dialog results, settings values, "Unit_001"):
// stored Windows paths ("C:\Shows\x.orv") map onto drive C, host paths are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "show/ShowMemory.h"

namespace orvi {

// The show file is written and read as 640 records of 128 bytes.
constexpr int ShowFileRecords = 640;

// Open and save dialogs of the show.
inline constexpr char ShowFileFilter[] = "Файлы DMX Orvelina  (*.orv)|*.orv";
inline constexpr char ShowFileDefaultExt[] = "*.orv";
// The file name held for saving at program start (the save dialog's initial name).
inline constexpr char ShowInitialFileName[] = "Unit_001";

// The autosave copy, rewritten every 180 s.
inline constexpr char AutosaveFilePath[] = "C:\\DAWNEX\\ORVELINA\\Orvi43.orv";
constexpr int AutosaveIntervalMs = 180000;

// Status and caption texts of the show file operations.
inline constexpr char ShowNotFoundStatus[] = "Файл ШОУ не найден ";
inline constexpr char AutosaveStatusPrefix[] = "Автосохранение файла ";
inline constexpr char NoFileNameCaption[] = " Нет имени файла ";

enum class LoadResult {
  NotFound,  // no such file: nothing changed; show ShowNotFoundStatus
  Loaded,    // bytes 0..81919 replaced, HasFileName set; the caller holds `fileName` for saving
};

// The loader `BlocOpenFile`: reads the first 81,920 bytes of the file named `fileName` into
// ShowMemory[0..81919] (byte 81920 is kept) and sets HasFileName. Bytes beyond 81,920 are ignored;
// no byte is checked. A file shorter than 81,920 bytes, one that cannot be read, and a folder, FIFO
// or device at the name throw sysutils::EInOutError (naming the file) and leave `data` unchanged. A name that does not exist (or does not map
// onto drive C) returns NotFound and changes nothing. In both non-throwing cases the caller
// disables the four restore buttons; on Loaded it also sets the held file name and the caption.
LoadResult BlocOpenFile(ShowData& data, const std::string& fileName);

// The write of Save and Save as: the identification text into bytes 0..127, then bytes 0..81919
// of the show as written (ImageAsWritten) to `fileName`, replacing an existing file only once the new one is complete; HasFileName is set
// once the file is written. Throws sysutils::EInOutError (the old file stays as it was, HasFileName
// keeps its value; the identification text has already been copied).
void SaveShowFile(ShowData& data, const std::string& fileName);

// The autosave: bytes 0..81919 of the show as written (ImageAsWritten; header as it stands) to
// AutosaveFilePath on drive C. Touches nothing in memory. Throws sysutils::EInOutError, e.g. when
// the folder is missing.
void WriteAutosave(const ShowData& data);

// A show kept by a signal. When a signal ends the session while the show has changes not saved
// to its own file, a mark beside the autosave file says so: the autosave then holds that show,
// and the mark holds the file name held for saving and whether the show had one. Every start
// brings the show back from the autosave while the mark stands; the session that brought it back
// removes the mark once the show is saved or replaced, or the console closes normally.
inline constexpr char KeptShowMarkPath[] = "C:\\DAWNEX\\ORVELINA\\Orvi43.unsaved";
inline constexpr char KeptShowStatus[] = " Шоу восстановлено ";
struct KeptShow {
  std::string fileName;  // the held file name
  bool hasFileName = false;
};
// Writes the mark (replacing one that stands there). Throws sysutils::EInOutError.
void WriteKeptShowMark(const KeptShow& kept);
// Removes the mark, if there is one.
void RemoveKeptShowMark();
// Reads the mark: what it held, or nothing when there is no readable one (a mark that cannot be
// read or holds no mark's bytes is removed).
std::optional<KeptShow> ReadKeptShowMark();
// Loads the autosave file into the show as the loader loads a show file (the first 81,920 bytes,
// all or nothing) and sets HasFileName as `kept` says. NotFound, changing nothing, when there is
// no autosave file. Throws sysutils::EInOutError for one that cannot be read or is short.
LoadResult LoadKeptShow(ShowData& data, const KeptShow& kept);
// Whether the show as it would be written differs from `saved`, the image its own file got or
// gave (none: differs). The current scene is left out: playing moves it, and that is no edit.
bool HasUnsavedChanges(const ShowData& data, const std::optional<ShowImage>& saved);

// The autosave's status text for the held file name: AutosaveStatusPrefix + its name part;
// empty when the held name is empty (then nothing is reported).
std::string AutosaveStatusText(std::string_view heldFileName);

// The automatic colour change after Save as: R + 103, G + 43, B - 33, each mod 256.
void AutoColorChange(ShowImage& show);

// The graph zoom bar's position after an open: 256 div HdrLastScene limited to 0..3, and 3 for a
// last scene of 0 (1..85 give 3, 86..128 give 2, 129..255 give 1).
int GraphZoomPositionAfterOpen(const ShowImage& show);

// A short label name: the first `maxChars` characters of the name part (UTF-8 characters, not
// bytes); when these contain a point, the last point and what follows it are dropped.
// 8 characters for the conveyor slots painted at start-up, 7 for the conveyor's own.
std::string ShortFileName(std::string_view path, std::size_t maxChars);

}  // namespace orvi
