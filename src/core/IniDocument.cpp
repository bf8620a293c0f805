// Sections, keys and values of an INI profile, read and written line by line.
#include "core/IniDocument.h"

#include <optional>
#include <stdexcept>

#include "core/IntParse.h"

namespace vorneka {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

// The blanks the profile functions strip: tab to carriage return, space, and
// Ctrl+Z (an old end-of-file mark still found in some files).
bool IsBlank(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == u' '; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case folding for Latin and Cyrillic letters, enough for names people type.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 0x20);
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return char16_t(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// The section name of a header line, or nothing for any other line.
std::optional<std::u16string_view> SectionName(std::u16string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  const std::size_t close = line.rfind(u']');
  if (close == 0 || close == kNone) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::u16string_view name;
  std::optional<std::u16string_view> value;
};

KeyLine ParseKeyLine(std::u16string_view line) {
  const std::size_t equals = line.find(u'=');
  if (equals == kNone) return {Trim(line), std::nullopt};
  return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Appends instead of operator+ on a temporary, which GCC 12 warns about
// wrongly (-Wrestrict).
std::u16string Join(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  std::u16string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

bool HasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != kNone; }

// Index of the first header line naming `section`, or kNone.
std::size_t FindSection(const std::vector<IniDocument::Line>& lines, std::u16string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (name && SameName(*name, section)) return i;
  }
  return kNone;
}

// One past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<IniDocument::Line>& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.size() && !SectionName(lines[i].text)) ++i;
  return i;
}

std::size_t FindKey(const std::vector<IniDocument::Line>& lines, std::size_t header, std::u16string_view key) {
  const std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::u16string_view name = ParseKeyLine(lines[i].text).name;
    if (!name.empty() && SameName(name, key)) return i;
  }
  return kNone;
}

}  // namespace

std::u16string IniDocument::ReadString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view fallback) const {
  section = Trim(section);
  key = Trim(key);
  const std::size_t header = FindSection(lines_, section);
  if (header == kNone || key.empty()) return std::u16string(fallback);
  const std::size_t at = FindKey(lines_, header, key);
  if (at == kNone) return std::u16string(fallback);
  const auto value = ParseKeyLine(lines_[at].text).value;
  if (!value) return std::u16string(fallback);

  std::u16string_view v = *value;
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::u16string(v);
}

std::int32_t IniDocument::ReadInteger(std::u16string_view section, std::u16string_view key,
                                      std::int32_t fallback) const {
  return ParseInt32(ReadString(section, key, u"")).value_or(fallback);
}

bool IniDocument::ReadBool(std::u16string_view section, std::u16string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniDocument::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Blanks before the value go, as the Windows function drops them; blanks
  // after it stay in the file but are not read back.
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(u']') != kNone || key.find(u'=') != kNone || key.front() == u'[') {
    throw std::invalid_argument("INI section, key or value that a line cannot hold");
  }

  const std::size_t header = FindSection(lines_, section);
  if (header == kNone) {
    lines_.push_back({Join(u"[", section, u"]"), {}});
    lines_.push_back({Join(key, u"=", value), {}});
    return;
  }
  const std::size_t at = FindKey(lines_, header, key);
  if (at != kNone) {
    // Keep the name as the file spells it; only the value changes.
    lines_[at] = {Join(ParseKeyLine(lines_[at].text).name, u"=", value), {}};
    return;
  }
  std::size_t insertAt = header + 1;
  const std::size_t end = SectionEnd(lines_, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt),
                Line{Join(key, u"=", value), {}});
}

void IniDocument::WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) {
  WriteString(section, key, FormatInt32(value));
}

void IniDocument::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

}  // namespace vorneka
