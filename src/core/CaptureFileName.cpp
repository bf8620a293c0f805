// Builds the capture's file name; see CaptureFileName.h. The time is
// formatted by hand so no locale can change a digit or a separator.
#include "core/CaptureFileName.h"

namespace vorneka {

namespace {

// At least `digits` decimal digits, zero-padded; negative values (never
// produced by a clock) are written with their sign rather than dropped.
void AppendNumber(std::u16string& text, int number, int digits) {
  long long value = number;
  if (value < 0) {
    text += u'-';
    value = -value;
  }
  std::u16string reversed;
  do {
    reversed += char16_t(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (int(reversed.size()) < digits) reversed += u'0';
  text.append(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::u16string CaptureFileName(std::u16string_view folder, char16_t separator, const LocalTime& time,
                               std::int32_t saveFormat, int copy) {
  std::u16string name(folder);
  if (name.empty() || name.back() != separator) name += separator;
  name += u"Скриншот (";
  AppendNumber(name, time.day, 2);
  name += u'.';
  AppendNumber(name, time.month, 2);
  name += u'.';
  AppendNumber(name, time.year, 4);
  name += u' ';
  AppendNumber(name, time.hour, 2);
  name += u'-';
  AppendNumber(name, time.minute, 2);
  name += u'-';
  AppendNumber(name, time.second, 2);
  name += u')';
  if (copy >= 2) {
    name += u" (";
    AppendNumber(name, copy, 1);
    name += u')';
  }
  name += IsJpegFormat(saveFormat) ? u".jpg" : u".bmp";
  return name;
}

}  // namespace vorneka
