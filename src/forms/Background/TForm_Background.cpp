// The overlay form's make-up, its creation and close, the tray menu's
// handlers, the capture hot key, and the capture cycle: arming, fade-in,
// the hot-key dispatch, cancel and confirm.
#include "forms/Background/TForm_Background.h"

#include "core/HotKey.h"
#include "core/Settings.h"
#include "forms/Background/Capture.h"

namespace vorneka {

namespace {

constexpr int kDrawingTimerId = 1;
constexpr int kAppearanceTimerId = 2;
constexpr int kTimerInterval = 10;  // ms

constexpr int kFadeStep = 10;
constexpr int kFadeTarget = 150;

}  // namespace

TForm_Background::TForm_Background(TSettings& settings, const BackgroundServices& services)
    : PaintBox(*this),
      Image_FormHint(*this),
      ShapeLineHorizontal(*this),
      ShapeLineVertical(*this),
      Shape_Sreen(*this),
      Shape_EraserWhite(*this),
      Shape_EraserBlack(*this),
      ShapeTextHorizontal(*this),
      LabelTextHorizontal(*this, services.text),
      ShapeTextVertical(*this),
      LabelTextVertical(*this, services.text),
      Timer_Drawing(services.timers, kDrawingTimerId, kTimerInterval,
                    [this] {
                      Timer_DrawingTimer();
                      PaintPending();
                    }),
      Timer_FormAppearance(services.timers, kAppearanceTimerId, kTimerInterval,
                           [this] {
                             Timer_FormAppearanceTimer();
                             PaintPending();
                           }),
      settings_(settings),
      services_(services) {
  // The layout: every graphic control hidden, with the looks that no
  // handler changes.
  for (TControl* c : GraphicControls()) c->Hide();
  Image_FormHint.SetPicture(&services.hintPicture);
  ShapeLineHorizontal.SetHeight(1);
  ShapeLineHorizontal.SetBrushColor(kWhite);
  ShapeLineVertical.SetWidth(1);
  ShapeLineVertical.SetBrushColor(kWhite);
  Shape_Sreen.SetPenColor(kRed);
  Shape_EraserWhite.SetPenColor(kWhite);
  Shape_EraserBlack.SetPenColor(kBlack);
  for (TShape* box : {&ShapeTextHorizontal, &ShapeTextVertical}) {
    box->SetPenColor(kBlack);
    box->SetBrushColor(kBlack);
  }
  for (TLabel* label : {&LabelTextHorizontal, &LabelTextVertical}) label->SetFontColor(kWhite);
  dpi_ = hintDpi_ = 0;  // so that the sizes for 96 dpi are set now
  TakeScale(kBaseDpi);
  TakeHintScale(kBaseDpi);
}

void TForm_Background::TakeScale(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  // The marker: a black square outline with a white one just around it,
  // both as thick as a 96-dpi pixel is here.
  const int line = Scaled(1), black = Scaled(20);
  Shape_EraserBlack.SetBounds({Shape_EraserBlack.Left(), Shape_EraserBlack.Top(), black, black});
  Shape_EraserBlack.SetPenWidth(line);
  Shape_EraserWhite.SetBounds({Shape_EraserWhite.Left(), Shape_EraserWhite.Top(), black + 2 * line, black + 2 * line});
  Shape_EraserWhite.SetPenWidth(line);
  const Font readoutFont{u"Tahoma", Scaled(11), true};
  for (TShape* box : {&ShapeTextHorizontal, &ShapeTextVertical}) box->SetHeight(Scaled(21));
  for (TLabel* label : {&LabelTextHorizontal, &LabelTextVertical}) label->SetFont(readoutFont);
}

void TForm_Background::TakeHintScale(int dpi) {
  if (dpi == hintDpi_) return;
  hintDpi_ = dpi;
  // The picture control keeps a pointer: let go of the old picture before
  // it is replaced.
  Image_FormHint.SetPicture(nullptr);
  scaledHint_ = dpi == kBaseDpi ? Image() : ScaledPicture(services_.hintPicture, dpi);
  Image_FormHint.SetPicture(dpi == kBaseDpi ? &services_.hintPicture : &scaledHint_);
}

std::array<TControl*, 11> TForm_Background::GraphicControls() {
  return {&PaintBox,         &Image_FormHint,    &ShapeLineHorizontal, &ShapeLineVertical,
          &Shape_Sreen,      &Shape_EraserWhite, &Shape_EraserBlack,   &ShapeTextHorizontal,
          &LabelTextHorizontal, &ShapeTextVertical, &LabelTextVertical};
}

// ---- Creation and end ----------------------------------------------------------

void TForm_Background::FormCreate() {
  const Rect screen = services_.screen.PrimaryScreen();
  color_ = services_.screen.AppWorkspaceColour();
  SetFormBounds(screen);

  const std::u16string refusal = services_.settingsFile.Read(settings_);
  if (!refusal.empty()) {
    // Said once here; the file is then left alone at exit, without a
    // second message.
    services_.application.ShowNotification(refusal);
    keepSettingsFile_ = true;
  }
  RefuseOverlayKeys();
  SetMakeScreenshotShortCut();
  Shape_EraserBlack.SetBrushColor(kLime);
  Shape_EraserWhite.SetBrushColor(kLime);
  Shape_EraserBlack.Hide();
  Shape_EraserWhite.Hide();
  Shape_Sreen.SetBrushColor(kLime);
  PaintBox.SetColor(kLime);
  // Translucency, the lime colour key and stay-on-top, all set here before
  // the capture hot key is registered: the window is created by the shell
  // before the form, so that registration can never be lost to a
  // re-created window.
  services_.window.Prepare(kLime);
  Shape_Sreen.SetTag(0);
  PaintBox.Canvas.Pen.Color = kRed;
  PaintBox.Canvas.Pen.Width = 4;
  ShapeLineHorizontal.SetPenColor(kWhite);
  ShapeLineVertical.SetPenColor(kWhite);
  ShapeLineHorizontal.SetLeft(0);
  ShapeLineHorizontal.SetWidth(screen.width);
  ShapeLineVertical.SetTop(0);
  ShapeLineVertical.SetHeight(screen.height);
  ShowHideLinesAndCoordinates(false);
  RegHotKeyMakeScreen();
  windowShown_ = false;
  services_.window.Hide();
  ReleasePixels();
}

void TForm_Background::FormClose() {
  UnregHotKeyMakeScreen();
  if (keepSettingsFile_) return;
  try {
    services_.settingsFile.Write(settings_);
  } catch (...) {
    // The program runs on after the error box: keep its hot key working.
    RegHotKeyMakeScreen();
    throw;
  }
}

void TForm_Background::WriteSettingsAtSessionEnd() {
  if (!keepSettingsFile_) services_.settingsFile.Write(settings_);
}

void TForm_Background::Close() {
  FormClose();
  services_.application.Terminate();
}

// ---- Tray icon and menu ----------------------------------------------------------

void TForm_Background::TrayIconClick() { Arm(); }

void TForm_Background::MakeScreenshotClick() { Arm(); }

void TForm_Background::ProgramSettingsClick() { OpenSettings(); }

void TForm_Background::AboutClick() { OpenAbout(); }

void TForm_Background::ExitClick() { Close(); }

// ---- Capture hot key ---------------------------------------------------------------

void TForm_Background::RegHotKeyMakeScreen() {
  // A combination another program holds would leave the key dead without a
  // word; say so, and go on as before (the tray still arms the overlay).
  if (!services_.hotKeys.Register(settings_.HotKey2, int(RegistrationModifiers(settings_.HotKey1)),
                                  settings_.HotKey2))
    services_.application.ShowNotification(HotKeyTakenText(settings_.HotKey1, settings_.HotKey2));
}

void TForm_Background::RefuseOverlayKeys() {
  // Enter and Esc belong to the overlay; a capture key on either would turn
  // saving into re-arming or cancel every arming. Said as a taken key is,
  // and the default serves instead.
  if (!CollidesWithOverlayKeys(settings_.HotKey2)) return;
  services_.application.ShowNotification(HotKeyTakenText(settings_.HotKey1, settings_.HotKey2));
  settings_.HotKey1 = kDefaultHotKey1;
  settings_.HotKey2 = kDefaultHotKey2;
}

void TForm_Background::UnregHotKeyMakeScreen() { services_.hotKeys.Unregister(settings_.HotKey2); }

void TForm_Background::SetMakeScreenshotShortCut() {
  const std::uint16_t shortCut = MenuShortCut(settings_.HotKey2, MenuShiftState(settings_.HotKey1));
  services_.application.SetMakeScreenshotShortcut(ShortCutToText(shortCut));
}

void TForm_Background::WMHotKey(int id) {
  if (id == kCancelHotKeyId)
    CancelCapture();
  else if (id == settings_.HotKey2)
    Arm();
  else if (id == kConfirmHotKeyId)
    ConfirmCapture();
  PaintPending();
}

// ---- Overlay and capture cycle -------------------------------------------------------

void TForm_Background::Arm() {
  StartOver();
  // Arming while the overlay is up finds Esc registered already; asking
  // again would fail and make it look unregistered.
  if (!cancelKeyRegistered_) cancelKeyRegistered_ = services_.hotKeys.Register(kCancelHotKeyId, 0, kVkEscape);
  SettingsForm();
  windowShown_ = true;
  services_.window.Show();
  Repaint();  // a window being shown is painted whole
  Timer_FormAppearance.SetEnabled(true);
  PaintPending();
}

void TForm_Background::OpenSettings() { services_.application.ShowSettingsDialog(); }

void TForm_Background::OpenAbout() { services_.application.ShowAboutDialog(); }

void TForm_Background::StartOver() {
  // Arming during a drag or on a fixed selection means the user starts
  // over: the selection, Enter, the pen and eraser and the drag all end
  // here, and SettingsForm then hides the frame and the strokes.
  if (Shape_Sreen.Tag() != 0) {
    Shape_Sreen.SetTag(0);
    services_.hotKeys.Unregister(kConfirmHotKeyId);
    Timer_Drawing.SetEnabled(false);
  }
  Shape_EraserBlack.Hide();
  Shape_EraserWhite.Hide();
  if (mouseCapture_ != MouseTarget::None) mouseCapture_ = MouseTarget::Inert;
}

void TForm_Background::SettingsForm() {
  // Every size that comes from the screen is taken afresh at each arming:
  // it may have changed since the last (a dock, another resolution).
  allMonitors_ = settings_.AllMonitors;
  monitors_ = allMonitors_ ? services_.screen.AllMonitors()
                           : std::vector<Monitor>{Monitor{services_.screen.PrimaryScreen(), 100}};
  if (monitors_.empty()) monitors_.push_back({services_.screen.PrimaryScreen(), 100});
  // A monitor without a scale of its own has the desktop's.
  const int screenDpi = services_.screen.Dpi();
  for (Monitor& m : monitors_)
    if (m.dpi <= 0) m.dpi = screenDpi;
  const Rect box = BoundingBox(monitors_);
  const Rect screen{0, 0, box.Right(), box.Bottom()};
  // The read-outs and the hint are sized for the pointer's monitor; the
  // read-outs then follow the pointer from one monitor to another.
  const Monitor& pointer = MonitorOf(services_.input.CursorPos());
  TakeScale(pointer.dpi);
  TakeHintScale(pointer.dpi);
  SetFormBounds({bounds_.left, bounds_.top, screen.width, screen.height});
  // The lines span the pointer's monitor (they follow it from one to another).
  const Rect& pointerMonitor = pointer.bounds;
  ShapeLineHorizontal.SetBounds({pointerMonitor.left, ShapeLineHorizontal.Top(), pointerMonitor.width,
                                 ShapeLineHorizontal.Height()});
  ShapeLineVertical.SetBounds({ShapeLineVertical.Left(), pointerMonitor.top, ShapeLineVertical.Width(),
                               pointerMonitor.height});
  if (settings_.ShowLine) {
    Cursor = services_.input.CursorPos();
    ChangeLinesAndCoordinates(Cursor);
    ShowHideLinesAndCoordinates(true);
  } else {
    ShowHideLinesAndCoordinates(false);
  }
  SetFormBounds({0, 0, screen.width, screen.height});
  Shape_Sreen.SetWidth(0);
  Shape_Sreen.SetHeight(0);
  PaintBox.SetWidth(0);
  PaintBox.SetHeight(0);
  Shape_Sreen.Hide();
  PaintBox.Hide();
  SetAlphaBlendValue(0);
  if (settings_.FormHint) {
    // On the monitor with the pointer.
    Image_FormHint.SetLeft(pointerMonitor.left + (pointerMonitor.width - Image_FormHint.Width()) / 2);
    Image_FormHint.SetTop(pointerMonitor.top + (pointerMonitor.height - Image_FormHint.Height()) / 2);
    Image_FormHint.Show();
  } else {
    Image_FormHint.Hide();
  }
}

const Monitor& TForm_Background::MonitorOf(Point point) const {
  const int at = MonitorAt(monitors_, point);
  return monitors_[std::size_t(at < 0 ? 0 : at)];
}

void TForm_Background::ScreenChanged() {
  if (windowShown_) CancelCapture();
  PaintPending();
}

void TForm_Background::Timer_FormAppearanceTimer() {
  SetAlphaBlendValue((alphaBlendValue_ + kFadeStep) & 0xFF);
  if (alphaBlendValue_ >= kFadeTarget) Timer_FormAppearance.SetEnabled(false);
}

void TForm_Background::Image_FormHintMouseDown(TMouseButton) { Image_FormHint.Hide(); }

void TForm_Background::CancelCapture() {
  Shape_Sreen.SetTag(0);
  services_.hotKeys.Unregister(kConfirmHotKeyId);
  Timer_Drawing.SetEnabled(false);
  windowShown_ = false;
  services_.window.Hide();
  mouseCapture_ = MouseTarget::None;  // the gesture ends with the window
  pressedHere_ = 0;
  services_.hotKeys.Unregister(kCancelHotKeyId);
  cancelKeyRegistered_ = false;
  ReleasePixels();
}

void TForm_Background::ReleasePixels() {
  // The program waits hidden most of its life: nothing screen-sized is kept
  // for the next arming, which renders the whole frame anyway.
  frame_ = Image();
  dirty_.Take();
  PaintBox.SetWidth(0);
  PaintBox.SetHeight(0);
}

void TForm_Background::ConfirmCapture() {
  // A stale Enter (queued before an Esc that released it) has no selection
  // to capture.
  if (Shape_Sreen.Tag() != 1) return;
  services_.hotKeys.Unregister(kConfirmHotKeyId);
  Timer_Drawing.SetEnabled(false);
  ScreenCaptureRect();
}

void TForm_Background::ScreenCaptureRect() {
  // The clean-up runs on every way out; the overlay closes through the
  // cancel path once this handler has returned, queued on the program's own
  // hot-key path. No key is injected: with Ctrl or Alt still held it would
  // become another program's shortcut and the overlay would stay up.
  auto finish = [this] {
    Shape_Sreen.SetTag(0);
    services_.hotKeys.PostHotKey(kCancelHotKeyId);
  };
  try {
    PaintPending();
    // Only the part on the primary screen exists in the overlay's pixels.
    const Rect box = Intersect(PaintBox.BoundsRect(), {0, 0, frame_.Width(), frame_.Height()});
    if (!box.Empty()) {
      const ImageView overlay{&frame_.At(box.left, box.top), box.width, box.height, frame_.Stride()};
      services_.capture.Capture(box, overlay, settings_);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TForm_Background::SetFormBounds(const Rect& bounds) {
  // The frame is released while hidden, so its size decides, not the bounds.
  const bool resized = bounds.width != frame_.Width() || bounds.height != frame_.Height();
  if (bounds == bounds_ && !resized) return;
  bounds_ = bounds;
  if (resized) {
    // Every pixel is marked; the handler paints them once, when the window
    // has been told to show (its server works on that meanwhile).
    frame_ = Image::Uninitialized(bounds.width, bounds.height);
    InvalidateRect({0, 0, frame_.Width(), frame_.Height()});
  }
  services_.window.SetBounds(bounds_);
}

void TForm_Background::SetAlphaBlendValue(int value) {
  alphaBlendValue_ = value;
  services_.window.SetAlpha(value);
}

}  // namespace vorneka
