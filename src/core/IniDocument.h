// The text rules of an INI profile: sections, keys, values, and how a write
// changes the lines. It works on decoded lines only; IniEncoding turns file
// bytes into lines and back, IniFile does the disk. The rules are those of
// the Windows profile functions, which wrote the files this program must
// keep reading:
//  - a line "[name]" opens a section; the name is what lies between "[" and
//    the last "]", without surrounding blanks;
//  - in a section, every other non-blank line is a key: the name is the text
//    before the first "=", the value the text after it, both without
//    surrounding blanks; a line without "=" is a key without a value;
//  - section and key names match without regard to letter case, and the
//    first matching section and key win;
//  - a write replaces the key's own line, adds a missing key after the last
//    non-blank line of its section and a missing section at the end; every
//    other line stays as it was, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorneka {

class IniDocument {
 public:
  struct Line {
    std::u16string text;  // without the line break
    // The line exactly as it stood in the file, line break included, in the
    // file's encoding. IniEncoding fills it and writes it back unchanged;
    // a line this class adds or changes has it empty.
    std::string original;
  };

  IniDocument() = default;
  explicit IniDocument(std::vector<Line> lines) : lines_(std::move(lines)) {}

  const std::vector<Line>& Lines() const { return lines_; }

  // The key's value with surrounding blanks removed and one pair of matching
  // quotes (" or ') around it removed, however long (the Windows function
  // cuts at its caller's buffer; a cut path would send pictures elsewhere);
  // `fallback` when the section or key is missing or the key has no "=".
  // A present, empty value reads as empty text.
  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view fallback) const;
  // The value through ParseInt32 (an absent key reads as empty text);
  // `fallback` when it does not parse.
  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key,
                           std::int32_t fallback) const;
  // The value as an integer with 1 or 0 as the fallback; non-zero is true.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool fallback) const;

  // Stores "key=value" with blanks before the value removed (blanks after it
  // are written but, like all surrounding blanks, not read back).
  // Throws std::invalid_argument for what a line cannot hold: a line break
  // anywhere, an empty name, "]" in the section name, "=" in the key name
  // or a key name starting with "[".
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value);
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

 private:
  std::vector<Line> lines_;
};

}  // namespace vorneka
