// The output of a capture; see CaptureOutput.h. When only a file is wanted,
// the writer composes each row as it converts it, so a capture makes no
// whole-frame pass of its own, and where the screen is read in parts the
// writer starts on the rows that have come; the clipboard needs the whole
// picture, so it is composed in place first.
#include "forms/Background/CaptureOutput.h"

#include "core/BmpWriter.h"
#include "core/CaptureFileName.h"
#include "core/Composition.h"
#include "core/JpegWriter.h"
#include "core/Settings.h"

#include <exception>

namespace vorneka {

CaptureOutput::CaptureOutput(IScreenGrab& screen, IClipboard& clipboard, const IClock& clock,
                             std::u16string exeFolder, char16_t separator, SafeFileWriter files)
    : screen_(screen),
      clipboard_(clipboard),
      clock_(clock),
      exeFolder_(std::move(exeFolder)),
      separator_(separator),
      files_(std::move(files)) {}

void CaptureOutput::Capture(const Rect& paintBox, const ImageView& overlayPixels, const TSettings& settings) {
  // A 2-pixel selection leaves a surface of no area: there is no picture to
  // write or copy, and an empty file or clipboard would only mislead.
  if (paintBox.Empty()) return;

  ScreenRead screen = screen_.Begin(paintBox);
  Composition picture{screen.image.View(), overlayPixels, screen.arrival.get()};
  if (settings.SaveClipBoard) {
    ComposeInPlace(picture);
    picture.overlay = {};
  }

  // A file that cannot be written must not cost the clipboard copy too:
  // the picture is whole in memory by then, so it still goes there and the
  // file's error is raised after.
  std::exception_ptr fileFailure;
  if (settings.SaveFile) {
    try {
      const LocalTime now = clock_.Now();
      const std::u16string& folder = settings.SavePath.empty() ? exeFolder_ : settings.SavePath;
      const bool jpeg = IsJpegFormat(settings.SaveFormat);
      // A capture in the same second as an earlier one takes the next
      // numbered name; nothing already in the folder is ever replaced.
      const auto name = [&](int copy) { return CaptureFileName(folder, separator_, now, settings.SaveFormat, copy); };
      files_.WriteNew(name, [&](IByteSink& file) {
        if (jpeg) {
          WriteJpeg(picture, file);
        } else {
          WriteBmp(picture, file);
        }
      });
    } catch (...) {
      if (!settings.SaveClipBoard) throw;
      fileFailure = std::current_exception();
    }
  }

  if (settings.SaveClipBoard) clipboard_.SetImage(screen.image);
  if (fileFailure) std::rethrow_exception(fileFailure);
}

}  // namespace vorneka
