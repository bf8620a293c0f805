// Every service the overlay form needs, faked, with one shared call log, and
// the hand-over of queued hot-key messages that a real message loop does.
#pragma once

#include "core/Image.h"
#include "fakes/BlockTextRenderer.h"
#include "fakes/CallLog.h"
#include "fakes/FakeApplication.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeInput.h"
#include "fakes/FakeOverlayWindow.h"
#include "fakes/FakeSettingsFile.h"
#include "fakes/FakeTimers.h"
#include "fakes/RecordingCapture.h"
#include "forms/Background/TForm_Background.h"

namespace vorneka {

struct FakeBackgroundPlatform {
  CallLog log;
  FakeOverlayWindow window{log};
  FakeScreen screen;
  FakeHotKeys hotKeys{log};
  FakeInput input;
  FakeTimers timers{log};
  FakeApplication application{log};
  FakeSettingsFile settingsFile{log};
  RecordingCapture capture{log};
  BlockTextRenderer text;
  Image hint{587, 293, Argb(0xFF, 0x20, 0x20, 0x20)};

  BackgroundServices Services() {
    return {window, screen, hotKeys, input, timers, application, settingsFile, capture, text, hint};
  }

  // Delivers the hot-key messages queued by the last handler, one by one,
  // as the message loop would once it has returned.
  void DeliverQueuedHotKeys(TForm_Background& form) {
    while (!hotKeys.queue.empty()) {
      const int id = hotKeys.queue.front();
      hotKeys.queue.pop_front();
      form.WMHotKey(id);
    }
  }
};

}  // namespace vorneka
