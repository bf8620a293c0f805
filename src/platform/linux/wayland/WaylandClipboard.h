// The clipboard on Wayland through the core data device of the program's
// own connection: the compositor takes a selection only with the serial of
// an input event the client received, and the keys of a capture reach the
// overlay on this connection, not Qt's. The picture is offered as
// image/png and image/bmp, each encoded once, at the first request for it
// (EncodedPicture), for as long as the program runs or until another
// selection replaces it.
#pragma once

#include "platform/linux/common/QtClipboard.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "ports/IClipboard.h"

struct wl_data_device;
struct wl_data_source;

namespace vorneka::linuxshell {

class WaylandClipboard final : public IClipboard {
 public:
  explicit WaylandClipboard(WaylandConnection& connection);
  ~WaylandClipboard() override;
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  void SetImage(const Image& picture) override;

 private:
  static void Target(void*, wl_data_source*, const char*) {}
  static void Send(void* data, wl_data_source* source, const char* mimeType, int fd);
  static void Cancelled(void* data, wl_data_source* source);
  static void Dropped(void*, wl_data_source*) {}
  static void Finished(void*, wl_data_source*) {}
  static void Action(void*, wl_data_source*, unsigned) {}

  WaylandConnection& connection_;
  wl_data_device* device_ = nullptr;
  wl_data_source* source_ = nullptr;
  EncodedPicture picture_;
};

}  // namespace vorneka::linuxshell
