// The local wall-clock time, read once per capture to name the file. An
// interface so tests can fix the moment and check the name exactly.
#pragma once

namespace vorneka {

// Local time as the user's clock shows it (time zone and daylight saving
// applied): year e.g. 2024, month 1-12, day 1-31, hour 0-23, minute 0-59,
// second 0-59 (60 only for a leap second the system reports).
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalTime Now() const = 0;
};

}  // namespace vorneka
