// The capture overlay, the program's main form: a see-through grey window
// laid over the primary screen, on which the user selects a region, draws
// on it and takes the picture. The whole capture cycle is here, under the
// handlers' own names; the shell only forwards events to it and shows
// Frame(), the pixels the form renders itself.
#pragma once

#include <array>
#include <cstdint>

#include "core/DirtyRegion.h"
#include "core/DisplayScale.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "core/ImageControl.h"
#include "core/Label.h"
#include "core/Monitors.h"
#include "core/PaintBox.h"
#include "core/Shape.h"
#include "core/SoftwareCanvas.h"
#include "core/TextRenderer.h"
#include "forms/Background/Mouse.h"
#include "forms/Background/Timer.h"
#include "ports/IApplication.h"
#include "ports/IHotKeys.h"
#include "ports/IInput.h"
#include "ports/IOverlayWindow.h"
#include "ports/IScreen.h"
#include "ports/ISettingsFile.h"
#include "ports/ITimers.h"

namespace vorneka {

struct TSettings;
class ICapture;

// What the form needs from outside: usable from the form's construction
// (the labels measure text there) and alive until after its destruction.
struct BackgroundServices {
  IOverlayWindow& window;
  IScreen& screen;
  IHotKeys& hotKeys;
  IInput& input;
  ITimers& timers;
  IApplication& application;
  ISettingsFile& settingsFile;
  ICapture& capture;
  ITextRenderer& text;
  const Image& hintPicture;  // 587 x 293 (at 96 dpi), straight alpha
};

class TForm_Background final : private IControlParent {
 public:
  // settings is the program's one record (the global Settings); FormCreate
  // fills it.
  TForm_Background(TSettings& settings, const BackgroundServices& services);
  ~TForm_Background() override = default;

  // ---- Entry points for the shell ----------------------------------------

  // Mouse events of the overlay's window; `at` in window pixels, for routing
  // only. The shell holds the mouse capture from a press until its release,
  // so moves and the release over see-through pixels still arrive. Each
  // event goes to the control under it, or to the one that took the press.
  void MouseDown(Point at, TMouseButton button, TShiftState shift);
  void MouseMove(Point at, TShiftState shift);
  void MouseUp(Point at, TMouseButton button, TShiftState shift);

  // A key pressed with no Shift, Ctrl or Alt while the overlay has the
  // keyboard focus (the shell passes no other). Esc cancels, as the cancel
  // hot key does; this is how Esc works when it could not be registered.
  void KeyDown(int virtualKey);

  // Renders every area marked for repainting into Frame(). Each entry point
  // the shell calls (these, the handlers, the timers' ticks) ends with it, as
  // a window is painted before its next timer message; the shell need not.
  void PaintPending();

  // The overlay's pixels, window-sized (the primary screen's size at the
  // last arming): what the window shows, kLime where it is see-through.
  // Empty while the overlay is hidden.
  const Image& Frame() const { return frame_; }

  // Form properties the shell's window mirrors.
  const Rect& BoundsRect() const { return bounds_; }
  int AlphaBlendValue() const { return alphaBlendValue_; }
  bool WindowShown() const { return windowShown_; }
  Pixel Color() const { return color_; }

  // ---- Components: graphic controls bottom to top, then the timers ----------

  TPaintBox PaintBox;
  TImage Image_FormHint;
  TShape ShapeLineHorizontal;
  TShape ShapeLineVertical;
  TShape Shape_Sreen;  // its Tag is the selection-fixed flag
  TShape Shape_EraserWhite;
  TShape Shape_EraserBlack;
  TShape ShapeTextHorizontal;
  TLabel LabelTextHorizontal;
  TShape ShapeTextVertical;
  TLabel LabelTextVertical;
  TTimer Timer_Drawing;
  TTimer Timer_FormAppearance;

  // ---- Creation and end ---------------------------------------------------------

  void FormCreate();
  // Releases the capture hot key, then writes the settings (unless the file
  // was refused at start, which is left as it is). A write error propagates
  // (vorneka::Error) after the hot key is registered again.
  void FormClose();
  // The log-off or shut-down of the session: the settings file is written as
  // at exit (the process then ends without FormClose). Throws vorneka::Error
  // like FormClose; the shell logs it rather than holding up the log-off.
  void WriteSettingsAtSessionEnd();
  // FormClose, then the application ends; when FormClose throws, the error
  // propagates and the program runs on. The tray menu's "Выход" and
  // `vorneka --quit` both come here.
  void Close();

  // Arms the overlay for a new capture. The capture hot key, the tray
  // icon's click and its "Сделать скриншот", `vorneka --capture` and a
  // desktop's own shortcut all come here, whatever key the settings name
  // for the hot key.
  void Arm();
  // Open the settings dialog and the About dialog: the tray menu's items,
  // and `vorneka --settings`, `vorneka --about` (the desktop entry's
  // actions, the way in where no tray shows).
  void OpenSettings();
  void OpenAbout();

  // ---- Tray icon and menu --------------------------------------------------------

  void TrayIconClick();
  void MakeScreenshotClick();
  void ProgramSettingsClick();
  void AboutClick();
  void ExitClick();

  // ---- Capture hot key -------------------------------------------------------------

  // Registers the capture hot key; when another program holds it, says so
  // in a notification from the tray icon.
  void RegHotKeyMakeScreen();
  void UnregHotKeyMakeScreen();
  // A HotKey2 the overlay's own keys use (CollidesWithOverlayKeys) is
  // refused: the notification of a taken key, then the default Ctrl+P in
  // its place (written back at exit).
  void RefuseOverlayKeys();
  // The tray menu's "Сделать скриншот" shortcut text from HotKey1/HotKey2.
  void SetMakeScreenshotShortCut();
  // The window message of every hot key: 27 cancel, then HotKey2 arming,
  // then 13 confirm.
  void WMHotKey(int id);

  // ---- Overlay and capture cycle --------------------------------------------------

  void SettingsForm();
  // The screen's size or arrangement changed (a dock, another resolution):
  // an overlay that is up was laid out for the old screen, so it closes as
  // Esc closes it; the next arming takes the new sizes.
  void ScreenChanged();
  void Timer_FormAppearanceTimer();
  void Image_FormHintMouseDown(TMouseButton button);
  void ScreenCaptureRect();

  // ---- Region selection -------------------------------------------------------------

  void FormMouseDown(TMouseButton button, TShiftState shift);
  void FormMouseMove(TShiftState shift);
  void FormMouseUp(TMouseButton button, TShiftState shift);

  // ---- Guide lines and read-outs -------------------------------------------------

  void ShowHideLinesAndCoordinates(bool value);
  void ChangeLinesAndCoordinates(Point point);

  // ---- Pen and eraser ------------------------------------------------------------------

  void Timer_DrawingTimer();
  bool ShiftKeyDown();
  bool CtrlKeyDown();

 private:
  // Who receives the mouse from a press until its release.
  enum class MouseTarget { None, Form, Hint, Inert };

  // The graphic controls bottom to top, the order they are painted in.
  std::array<TControl*, 11> GraphicControls();
  void CancelCapture();
  void ReleasePixels();
  // The read-outs, the eraser marker and the hint are given for 96 dpi;
  // they are sized for the scale of the monitor they are on (unchanged at
  // 96 dpi): the read-outs and the marker by TakeScale, the hint, which
  // stays where arming put it, by TakeHintScale.
  void TakeScale(int dpi);
  void TakeHintScale(int dpi);
  int Scaled(int length) const { return ScaledLength(length, dpi_); }
  void ConfirmCapture();
  void StartOver();
  // Marks the whole form and repaints it at once.
  void Repaint();
  void SetFormBounds(const Rect& bounds);
  void SetAlphaBlendValue(int value);
  MouseTarget ControlAt(Point at) const;
  MouseTarget Receiver(MouseTarget target) const;  // a hidden control takes nothing

  void InvalidateRect(const Rect& area) override;
  void CanvasDrawn(const Rect& area) override;

  TSettings& settings_;
  BackgroundServices services_;

  Point Cursor;  // the last cursor position read from the window system
  // The monitors the overlay covers, as measured at arming: the primary
  // alone unless the settings ask for all of them.
  std::vector<Monitor> monitors_;
  bool allMonitors_ = false;
  int dragMonitor_ = 0;  // where the selection's press was
  const Monitor& MonitorOf(Point point) const;
  const Monitor& DragMonitor() const;  // the monitor the selection's press was on
  Rect DragArea() const;               // its bounds

  Rect bounds_;
  Pixel color_ = Rgb(171, 171, 171);
  int alphaBlendValue_ = 255;
  bool windowShown_ = false;
  bool cancelKeyRegistered_ = false;
  bool keepSettingsFile_ = false;  // the file was refused at start: never written over
  MouseTarget mouseCapture_ = MouseTarget::None;
  TMouseButton captureButton_ = TMouseButton::mbLeft;
  TShiftState pressedHere_ = 0;  // the buttons held since a press on the overlay

  int dpi_ = kBaseDpi;      // the scale the read-outs and the marker are sized for
  int hintDpi_ = kBaseDpi;  // the hint's
  Image scaledHint_;        // the hint picture at hintDpi_, when that is not 96

  Image frame_;
  DirtyRegion dirty_;
};

}  // namespace vorneka
