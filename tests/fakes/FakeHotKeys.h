// Hot keys as the window system keeps them: a registration fails when the
// shells' rule refuses it (HotKeyRefused) or the key is marked as taken; a posted hot key waits
// in a queue until the test delivers them, as messages
// arrive only after the running handler has returned.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/HotKey.h"
#include "fakes/CallLog.h"
#include "ports/IHotKeys.h"

namespace vorneka {

class FakeHotKeys final : public IHotKeys {
 public:
  explicit FakeHotKeys(CallLog& log) : log_(log) {}

  std::map<int, HotKeyCombination> registered;
  std::set<int> takenKeys;  // plain keys another program holds
  std::set<std::pair<int, int>> takenCombinations;  // {modifiers, key} another program holds
  std::deque<int> queue;    // hot-key identifiers waiting for delivery

  bool Register(int id, int modifiers, int virtualKey) override {
    log_.Add("Register " + std::to_string(id) + " " + std::to_string(modifiers) + " " + std::to_string(virtualKey));
    // This program's own keys by the shells' rule; other programs' as marked.
    if (HotKeyRefused(registered, id, modifiers, virtualKey) || (modifiers == 0 && takenKeys.count(virtualKey)) ||
        takenCombinations.count({modifiers, virtualKey}))
      return false;
    registered[id] = {modifiers, virtualKey};
    return true;
  }
  void Unregister(int id) override {
    log_.Add("Unregister " + std::to_string(id));
    registered.erase(id);
  }
  void PostHotKey(int id) override {
    log_.Add("PostHotKey " + std::to_string(id));
    queue.push_back(id);
  }

  bool Live(int id) const { return registered.count(id) != 0; }

 private:
  CallLog& log_;
};

}  // namespace vorneka
