// Reads the screen's pixels from the X server, through shared memory where
// the server offers it.
#pragma once

#include <memory>

#include "core/Composition.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class XShmImage;

class XRootReader {
 public:
  explicit XRootReader(XDisplay& display);
  ~XRootReader();
  XRootReader(const XRootReader&) = delete;
  XRootReader& operator=(const XRootReader&) = delete;

  // The root window's pixels in area (root coordinates) as shown now, as
  // out, area's size; the top byte is whatever the server gives (colours are
  // the low 24 bits). Parts of area outside the root window read as black.
  // False when the server refuses the read. The pixels are read straight
  // into shared memory that out then holds: the next read reuses it once
  // out has let go of it, else makes another.
  bool Read(const Rect& area, Image& out);
  // As Read, but where the read can go in bands (area wholly on the root
  // window, shared memory, the plain layout) it returns once the first is
  // asked for, with arrival telling when the rows are in; elsewhere it
  // reads whole and leaves arrival null.
  bool Begin(const Rect& area, Image& out, std::unique_ptr<IRowArrival>& arrival);
  // Makes the next Read of area cheap: its segment made and its pages in
  // place on both sides (a read into a new segment costs several times one
  // into a used one). Until Release. In steps of about a megabyte, so that
  // the thread stays free between them (at 3840 x 2160 the whole takes tens
  // of milliseconds): WarmStep does the next and is true while more remain.
  void BeginWarm(const Rect& area);
  bool WarmStep();
  // The root window's pixels in area straight into target, which is in the
  // screen's layout and takes area's size; false when area is not wholly on
  // the root window or the server refuses the read.
  bool ReadInto(XShmImage& target, const Rect& area);
  // False when the screen's pixels are in a layout the reads cannot take
  // (see PixelLayout: a screen with a colour map, say).
  bool Supported();
  // Gives back the memory the reads use until the next read (the program
  // waits hidden most of its life).
  void Release();
  // A segment of the screen's layout that reads may use while nothing else
  // holds it (the overlay's window lends its own while shown); until
  // Release, or nullptr.
  void Lend(std::shared_ptr<XShmImage> spare) { spare_ = std::move(spare); }

 private:
  std::shared_ptr<XShmImage> FreeBuffer();
  // The part of area on the root window as the server has it now.
  Rect OnRoot(const Rect& area) const;

  XDisplay& display_;
  std::shared_ptr<XShmImage> buffer_;
  std::shared_ptr<XShmImage> spare_;
  int supported_ = -1;  // the layout check's answer, once asked
  Rect warmArea_;
  int warmRow_ = 0;  // rows of warmArea_ done
};

}  // namespace vorneka::x11
