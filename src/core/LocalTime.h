// A moment of the user's wall clock, as the capture's file name spells it.
// Kept apart from the clock interface so the name builder needs no platform
// header.
#pragma once

namespace vorneka {

// Local time (time zone and daylight saving applied): year e.g. 2024,
// month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-59 (60 only for a
// leap second the system reports).
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

}  // namespace vorneka
