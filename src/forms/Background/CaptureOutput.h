// What a confirmed selection becomes: the screen under the drawing surface
// with the strokes laid over it, written as a time-stamped JPEG or BMP file
// and/or put on the clipboard, as the settings say. The platform supplies
// only the screen's pixels, the clipboard and the clock; everything else is
// here, so the whole output of a capture is unit-tested.
#pragma once

#include <string>

#include "core/SafeFileWriter.h"
#include "forms/Background/Capture.h"
#include "ports/IClipboard.h"
#include "ports/IClock.h"
#include "ports/IScreenGrab.h"

namespace vorneka {

class CaptureOutput final : public ICapture {
 public:
  // exeFolder: where files go when SavePath is empty (only a hand-edited
  // settings file gives that). separator: u'\\' on Windows, u'/' on Linux.
  // files: how a file is written; tests hand in one with a failing disk.
  CaptureOutput(IScreenGrab& screen, IClipboard& clipboard, const IClock& clock, std::u16string exeFolder,
                char16_t separator, SafeFileWriter files = SafeFileWriter());

  // In this order: the screen's pixels under paintBox, the overlay's pixels
  // laid over them, the local time (read once), the file when SaveFile, the
  // clipboard when SaveClipBoard. A file that cannot be written leaves no
  // partial file; the clipboard still gets the picture, then the file's
  // error is thrown. Any other error ends the steps where it arises. A
  // paint box without area produces nothing.
  void Capture(const Rect& paintBox, const ImageView& overlayPixels, const TSettings& settings) override;

 private:
  IScreenGrab& screen_;
  IClipboard& clipboard_;
  const IClock& clock_;
  std::u16string exeFolder_;
  char16_t separator_;
  SafeFileWriter files_;
};

}  // namespace vorneka
