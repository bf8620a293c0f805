// The settings dialog's and About dialog's own ports, faked: the dialog
// window, the start-with-system entry, the folder chooser and the address
// opener. Each records its calls in the shared call log.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/TextCodec.h"
#include "fakes/CallLog.h"
#include "ports/IAddressOpener.h"
#include "ports/IDialogWindow.h"
#include "ports/IFolderBrowser.h"
#include "ports/IStartWithSystem.h"

namespace vorneka {

class FakeDialogWindow final : public IDialogWindow {
 public:
  explicit FakeDialogWindow(CallLog& log) : log_(log) {}
  bool visible = true;
  void Close() override {
    log_.Add("CloseDialog");
    visible = false;
  }

 private:
  CallLog& log_;
};

class FakeStartWithSystem final : public IStartWithSystem {
 public:
  explicit FakeStartWithSystem(CallLog& log) : log_(log) {}
  std::map<std::u16string, std::u16string> entries;
  bool failWrite = false;  // as a Run key that does not exist

  bool Write(const std::u16string& name, const std::u16string& executablePath) override {
    log_.Add("AutoRunWrite " + ToUtf8(name) + " " + ToUtf8(executablePath));
    if (failWrite) return false;
    entries[name] = executablePath;
    return true;
  }
  void Remove(const std::u16string& name) override {
    log_.Add("AutoRunRemove " + ToUtf8(name));
    entries.erase(name);
  }

 private:
  CallLog& log_;
};

class FakeFolderBrowser final : public IFolderBrowser {
 public:
  explicit FakeFolderBrowser(CallLog& log) : log_(log) {}

  // What the user picks; nullopt cancels.
  std::optional<std::u16string> choice;

  struct Request {
    std::u16string caption, root, directory;
    bool showEditBox, includeFiles, allowNewFolder;
  };
  std::optional<Request> last;

  bool BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root, std::u16string& directory,
                           bool showEditBox, bool includeFiles, bool allowNewFolder) override {
    log_.Add("Browse");
    last = Request{caption, root, directory, showEditBox, includeFiles, allowNewFolder};
    if (!choice) return false;
    directory = *choice;
    return true;
  }

 private:
  CallLog& log_;
};

class FakeAddressOpener final : public IAddressOpener {
 public:
  explicit FakeAddressOpener(CallLog& log) : log_(log) {}
  void Open(const std::u16string& address) override { log_.Add("Open " + ToUtf8(address)); }

 private:
  CallLog& log_;
};

}  // namespace vorneka
