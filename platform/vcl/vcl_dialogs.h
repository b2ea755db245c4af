// Message boxes and file dialogs behind one small interface, so that tests answer them without
// a display. Windows call UseDialogs(); tests install a ScriptedDialogs with ScopedDialogs.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace vcl {

enum class Answer { Yes, No };
// The icon of a Yes/No box: a question, or a warning for the destructive ones.
enum class BoxKind { Confirmation, Warning };

// What a file dialog is asked to show.
struct FileRequest {
  QString title;
  QString filter;      // "Description|*.ext;*.ext2|All|*.*"
  QString fileName;    // shown first; an absolute path also chooses the folder
  QString initialDir;  // the folder when fileName names none
  QString defaultExt;  // "orv", ".orv" or "*.orv"
  bool overwritePrompt = false;
  bool fileMustExist = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Callers act on Yes only; closing the box counts as No.
  virtual Answer AskYesNo(QWidget* parent, const QString& text,
                          BoxKind kind = BoxKind::Confirmation) = 0;
  // A refusal: warning icon, one OK button.
  virtual void Warning(QWidget* parent, const QString& text) = 0;
  // The default error handler's box.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  virtual void Information(QWidget* parent, const QString& text) = 0;
  // The chosen host path, nullopt on Cancel.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) = 0;
};

// QMessageBox and the non-native QFileDialog (works under the offscreen platform too). Box
// titles are the application's display name.
class QtDialogs final : public Dialogs {
 public:
  Answer AskYesNo(QWidget* parent, const QString& text, BoxKind kind) override;
  void Warning(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  void Information(QWidget* parent, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) override;
};

// Answers from queues and a log of everything asked. An unanswered Yes/No box answers No, an
// unanswered file dialog Cancel; Unanswered() counts them.
class ScriptedDialogs final : public Dialogs {
 public:
  enum class Kind { AskYesNo, Warning, Error, Information, OpenFile, SaveFile };
  struct Call {
    Kind kind;
    QString text;  // the box text, or the file dialog's title
    BoxKind boxKind = BoxKind::Confirmation;
    FileRequest request;  // file dialogs only
  };

  void AnswerYesNo(Answer answer) { answers_.push_back(answer); }
  // nullopt = Cancel.
  void AnswerFile(const std::optional<QString>& path) {
    files_.push_back({path.has_value(), path.value_or(QString())});
  }

  const std::vector<Call>& Calls() const { return calls_; }
  // The texts of the calls of one kind, in order.
  std::vector<QString> Texts(Kind kind) const;
  int Unanswered() const { return unanswered_; }
  void Clear();

  Answer AskYesNo(QWidget* parent, const QString& text, BoxKind kind) override;
  void Warning(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  void Information(QWidget* parent, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) override;

 private:
  std::optional<QString> NextFile();

  std::vector<Call> calls_;
  std::deque<Answer> answers_;
  struct FileAnswer {
    bool chosen;
    QString path;
  };
  std::deque<FileAnswer> files_;
  int unanswered_ = 0;
};

// The dialogs in use: the installed ones, else a QtDialogs.
Dialogs& UseDialogs();
// Installs `dialogs` (nullptr: back to QtDialogs); returns the previous installation.
Dialogs* SetDialogs(Dialogs* dialogs);

// Installs dialogs for a scope and puts the previous ones back.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs& dialogs) : previous_(SetDialogs(&dialogs)) {}
  ~ScopedDialogs() { SetDialogs(previous_); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

 private:
  Dialogs* previous_;
};

// "Text|*.orv|All|*.*" -> "Text (*.orv);;All (*)". A description that already ends with its
// patterns in parentheses is kept as it is; "*.*" means every file.
QString QtFilterFromVcl(const QString& vclFilter);
// `path` with ".ext" appended when its file name has no extension (an empty ext changes nothing).
QString WithDefaultExt(const QString& path, const QString& defaultExt);

// The set-up of an open or save dialog of a window. The file name is the caller's: Execute shows
// the name it is given first and returns the one confirmed. Both are file names as the console
// holds them: a drive-C name ("C:\Shows\a.orv") is proposed as its host path (the dialog opens in
// its folder), and a confirmed name in drive form is that file on drive C, so what Execute returns
// is always a host path; a name on a drive that maps nowhere is refused like a missing folder.
struct FileDialog {
  QString Filter;
  QString DefaultExt;
  QString Title;
  QString InitialDir;
  bool OverwritePrompt = false;
  bool FileMustExist = false;
  // The chosen file's folder has to exist: a path into a missing folder is refused with a
  // warning naming the folder and the dialog is shown again with that path.
  bool PathMustExist = false;

  FileRequest Request(const QString& fileName) const;

 protected:
  // Runs `show` until it gives Cancel or a path the dialog's own checks accept.
  template <class Show>
  std::optional<QString> Choose(QWidget* parent, const QString& fileName, Show show) const;
};

class OpenDialog : public FileDialog {
 public:
  // The chosen path (with DefaultExt when the name as chosen does not exist and has no
  // extension); nullopt on Cancel.
  std::optional<QString> Execute(const QString& fileName, QWidget* parent = nullptr) const;
};

class SaveDialog : public FileDialog {
 public:
  // The chosen path, DefaultExt added when it has no extension; nullopt on Cancel.
  std::optional<QString> Execute(const QString& fileName, QWidget* parent = nullptr) const;
};

}  // namespace vcl
