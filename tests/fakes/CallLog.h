// One ordered record of the calls the overlay form makes into its fakes, so
// a test can check the order of steps across interfaces.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace vorneka {

struct CallLog {
  std::vector<std::string> calls;

  void Add(std::string call) { calls.push_back(std::move(call)); }
  void Clear() { calls.clear(); }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // Position of the first call equal to `call`; calls.size() when absent.
  std::size_t IndexOf(const std::string& call) const {
    return std::size_t(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
};

}  // namespace vorneka
