// The overlay's window on X11: an override-redirect window (no window
// manager frames, stacks it or gives it the focus) raised over everything on
// the primary monitor. It shows a frame the form rendered, at one opacity
// for all pixels, with every lime pixel see-through and cut out of its input
// region: there the live screen shows and the mouse reaches the windows
// beneath, as with a colour-keyed layered window on Windows.
//
// Opacity needs a compositing manager. When one runs, the window has an ARGB
// visual, lime pixels are fully transparent and the rest opaque, and the
// opacity is the window's _NET_WM_WINDOW_OPACITY, which the manager applies:
// a fade step costs the same on any screen size. When none runs, the lime
// pixels are cut out of the window's shape as well, and the window blends
// the rest of the frame over a picture of the screen taken just before it
// was shown: it looks the same, except that the dimmed parts show the
// screen as it was at that moment (the cut-out parts stay live).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XRootReader.h"
#include "platform/linux/x11/XTypes.h"

namespace vorneka::x11 {

class XOverlayWindow {
 public:
  // A mouse event in window pixels, with the keys and buttons held as the
  // event leaves them (a press includes its button, a release does not).
  struct Mouse {
    int x = 0;
    int y = 0;
    int button = 0;  // X button number: 1 left, 2 middle, 3 right; 0 for a move
    bool shift = false, ctrl = false, alt = false;
    bool left = false, middle = false, right = false;
  };

  struct Handlers {
    std::function<void(const Mouse&)> press;
    std::function<void(const Mouse&)> move;
    std::function<void(const Mouse&)> release;
    std::function<void()> exposed;            // parts of the window need their pixels again
    std::function<void(int virtualKey)> key;  // a key pressed while the window has the focus
    // The compositing manager went while the window was shown: the window,
    // made for compositing, has been hidden; Show makes it anew without.
    std::function<void()> compositorGone;
    // The screen's size or its monitors changed while the window was shown.
    std::function<void()> screenChanged;
  };

  XOverlayWindow(XDisplay& display, XRootReader& screen, Handlers handlers);
  ~XOverlayWindow();
  XOverlayWindow(const XOverlayWindow&) = delete;
  XOverlayWindow& operator=(const XOverlayWindow&) = delete;

  // Makes the (hidden) window now, as a form's window is made with the form;
  // Show makes it anew when the screen or the compositing manager changed.
  void Realize();
  // The colour most frames are filled with (the form's background). With a
  // compositing manager the window is filled with it as it maps, so that
  // the first frame needs only what differs put.
  void SetBackground(Pixel colour) { background_ = ColourOf(colour); }
  // Places the window over bounds (root coordinates); takes effect at once
  // when shown, else at the next Show.
  void SetBounds(const Rect& bounds);
  // Maps the window raised over everything, gives it the keyboard focus and
  // takes the keyboard (XGrabKeyboard), so that Esc reaches the program even
  // while another client grabs it or holds a grab of Esc. When it was
  // hidden, the screen under it is read first, for blending without a
  // compositing manager; the frame must then be presented in full. False,
  // with the window hidden again, when the keyboard stayed another
  // client's through a short retry: an overlay nobody can close must not
  // come up.
  bool Show();
  // Why the last Show failed.
  enum class Refusal { kNone, kKeyboardHeld, kScreenLayout };
  Refusal LastRefusal() const { return refusal_; }
  // Unmaps it and gives the focus back to the window that had it.
  void Hide();
  bool IsShown() const { return shown_; }
  bool IsComposited() const { return composited_; }
  Window Id() const { return window_; }
  const Rect& Bounds() const { return bounds_; }

  // The opacity of every pixel. True when the pixels must be put again for
  // it to show (without a compositing manager the window blends them
  // itself).
  bool SetAlpha(std::uint8_t alpha);
  std::uint8_t Alpha() const { return alpha_; }

  // Puts the parts of frame (window-sized, 0xAARRGGBB, kLime = see-through)
  // inside the dirty rectangles (window coordinates) on screen at the
  // current opacity. Where frame's pixels changed (reshaped, a part of
  // dirty) the lime pixels are cut out of the shape anew; after a change of
  // opacity alone nothing needs reshaping.
  void Present(const Image& frame, const std::vector<Rect>& dirty, const std::vector<Rect>& reshaped);

  // The rectangles Expose events asked for since the last call.
  std::vector<Rect> TakeExposed();

  // How many times pixels were put on screen (for measurements).
  long Presents() const { return presents_; }

 private:
  struct XState;  // what only the .cpp file may name (Xlib types)

  Window CompositorOwner() const;
  bool CompositorRuns() const { return CompositorOwner() != 0; }
  // Watches owner, the compositing manager's window at showing, for its end.
  void WatchCompositor(Window owner);
  // RandR's notices of a new screen size or monitor layout, while shown.
  void WatchScreen(bool on);
  bool GrabKeyboard();
  void Create(bool composited);
  void Destroy();
  void UpdateShape(const Image& frame, const std::vector<Rect>& dirty);
  void Convert(const Image& frame, const Rect& r);
  // The screen picture apart from the window's pixels, before the first
  // blend that is not the screen itself.
  void KeepSnapshot();
  void FocusIfPending();
  void MapIfPending();
  // The first frame after the map with a compositing manager: the window
  // shows its background, so only what differs from it is put.
  void PutOverBackground(const Image& frame, const std::vector<Rect>& rects);
  void PutFrame(const Image& frame, const std::vector<Rect>& dirty, const std::vector<Rect>& reshaped);
  void PutOpacity();
  bool OnEvent(const XEvent& event);

  XDisplay& display_;
  XRootReader& screen_;
  Handlers handlers_;
  int listener_ = 0;
  std::unique_ptr<XState> x_;
  Window window_ = 0;
  bool composited_ = false;
  bool shown_ = false;
  Rect bounds_;          // where the window is (or will be when shown)
  Rect windowBounds_;    // the size the window was made with
  std::uint8_t alpha_ = 255;
  Image snapshot_;       // the screen at showing, without a compositor
  // Without a compositor the screen is read at showing straight into the
  // window's pixels, which at opacity 0 are that picture exactly; until the
  // first blend snapshot_ stays empty.
  bool bufferIsScreen_ = false;
  bool focusPending_ = false;  // the focus follows once the map is done
  bool mapPending_ = false;    // shown, but mapped with the first frame
  Pixel background_ = kBlack;
  bool backgroundOnly_ = false;  // mapped with a compositing manager, nothing put yet
  std::vector<Pixel> rowScratch_;  // a blended row before it takes the screen's layout
  std::vector<Rect> exposed_;
  Refusal refusal_ = Refusal::kNone;
  Window compositor_ = 0;  // the compositing manager's window, watched while shown
  unsigned long mapSerial_ = 0;  // the request that last mapped the window
  long presents_ = 0;
  int randrEvents_ = -1;  // RandR's first event number; -1 without RandR
};

}  // namespace vorneka::x11
