// See QtFolderBrowser.h.
#include "platform/linux/common/QtFolderBrowser.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

namespace {


// Disables the program's visible, enabled dialogs (and message boxes) for
// its lifetime and enables again those that still exist, however the
// chooser ends. The tray icon's window, menus and the overlay stay live.
class DisabledWindows {
 public:
  DisabledWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowType() != Qt::Dialog || !window->isVisible() || !window->isEnabled()) continue;
      window->setEnabled(false);
      windows_.emplace_back(window);
    }
  }
  ~DisabledWindows() { EnableAgain(); }
  void EnableAgain() {
    for (const QPointer<QWidget>& window : windows_)
      if (window) window->setEnabled(true);
    windows_.clear();
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

 private:
  std::vector<QPointer<QWidget>> windows_;
};

}  // namespace

bool QtFolderBrowser::BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root,
                                          std::u16string& directory, bool showEditBox, bool includeFiles,
                                          bool allowNewFolder) {
  // A start folder that does not exist is forgotten; none: where Qt starts.
  if (!directory.empty() && !QFileInfo(ToQString(directory)).isDir()) directory.clear();
  QString start = ToQString(directory);
  // Qt's chooser cannot be bounded below a folder: a root is only where it
  // starts (the one caller gives none).
  if (start.isEmpty() && !root.empty() && QFileInfo(ToQString(root)).isDir()) start = ToQString(root);

  QFileDialog chooser(nullptr, ToQString(caption), start);
  chooser.setFileMode(includeFiles ? QFileDialog::AnyFile : QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly, !includeFiles);
  chooser.setOption(QFileDialog::ReadOnly, !allowNewFolder);  // read-only hides the new-folder button
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  (void)showEditBox;  // Qt's chooser always has its name box
  chooser.setWindowModality(Qt::NonModal);
  // Qt's own chooser completes typed names in a pop-up list that can outlive
  // the chooser, holding the pointer so the user's next click only closes
  // it: completion is shown in the name box instead.
  for (QCompleter* completer : chooser.findChildren<QCompleter*>())
    completer->setCompletionMode(QCompleter::InlineCompletion);

  bool accepted = false;
  {
    DisabledWindows disabled;
    QEventLoop loop;
    QObject::connect(&chooser, &QFileDialog::finished, &loop, [&](int result) {
      accepted = result == QDialog::Accepted;
      // At once: input already read with the chooser's last key may be
      // handled before the loop returns, and must find the dialog enabled.
      disabled.EnableAgain();
      loop.quit();
    });
    chooser.show();
    chooser.raise();
    chooser.activateWindow();
    loop.exec();
  }
  if (!accepted) return false;
  const QStringList chosen = chooser.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;  // no file-system path: as cancelled
  // The root keeps its separator; other folders have none.
  QString path = QDir::cleanPath(chosen.front());
  directory = FromQString(path);
  return true;
}

}  // namespace vorneka::linuxshell
