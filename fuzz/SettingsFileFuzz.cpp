// Fuzzes the settings file's codec and the integer parse with arbitrary file
// bytes. Checks: reading never crashes; a file read and written back with
// no change keeps its bytes; the nine settings written read back the same
// (SavePath when a line can hold it), in the same encoding; every integer
// the parse accepts is written as text that parses back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/IniDocument.h"
#include "core/IniEncoding.h"
#include "core/IntParse.h"
#include "core/Settings.h"
#include "core/TextCodec.h"

using namespace vorneka;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool operator==(const TSettings& a, const TSettings& b) {
  return a.HotKey1 == b.HotKey1 && a.HotKey2 == b.HotKey2 && a.SaveFile == b.SaveFile &&
         a.SaveClipBoard == b.SaveClipBoard && a.FormHint == b.FormHint && a.SavePath == b.SavePath &&
         a.AutoRun == b.AutoRun && a.SaveFormat == b.SaveFormat && a.ShowLine == b.ShowLine &&
         a.AllMonitors == b.AllMonitors;
}

const Utf8Codec kUtf8;

bool IsBlank(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == u' '; }

// A value the file form gives back unchanged: one line, no surrounding
// blanks, no surrounding quotes, and held by the file's encoding.
bool Carriable(std::u16string_view v, IniEncoding encoding, const TextCodec& codec) {
  if (v.find_first_of(u"\r\n") != std::u16string_view::npos) return false;
  if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()))) return false;
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) return false;
  if (encoding == IniEncoding::Utf16Le) return true;
  const TextCodec& used = encoding == IniEncoding::Utf8WithBom ? kUtf8 : codec;
  return used.Decode(used.Encode(v)) == v;
}

std::int32_t Take32(std::string_view& bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4 && !bytes.empty(); ++i) {
    v = (v << 8) | static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
  }
  return static_cast<std::int32_t>(v);
}

void CheckIntegers(std::u16string_view text) {
  if (const auto value = ParseInt32(text)) Check(ParseInt32(FormatInt32(*value)) == value);
}

void CheckCodec(std::string_view file, const TextCodec& codec) {
  DecodedIni ini = DecodeIni(file, codec);

  // Written back unchanged, the bytes are the file's (a UTF-16LE file's odd
  // last byte aside).
  std::string unchanged(file);
  if (ini.encoding == IniEncoding::Utf16Le && unchanged.size() % 2 != 0) unchanged.pop_back();
  Check(EncodeIni(ini.document, ini.encoding, codec) == unchanged);

  TSettings read;
  ReadSettingsFromDocument(read, ini.document, u"/default/");

  // New values from the input's last bytes; SavePath from its first line.
  std::string_view tail = file.substr(file.size() > 24 ? file.size() - 24 : 0);
  TSettings wanted;
  wanted.HotKey1 = Take32(tail);
  wanted.HotKey2 = Take32(tail);
  wanted.SaveFormat = Take32(tail);
  const std::uint32_t flags = static_cast<std::uint32_t>(Take32(tail));
  wanted.AutoRun = flags & 1;
  wanted.ShowLine = flags & 2;
  wanted.SaveFile = flags & 4;
  wanted.SaveClipBoard = flags & 8;
  wanted.FormHint = flags & 16;
  wanted.AllMonitors = flags & 64;
  wanted.SavePath = ini.document.Lines().empty() ? u"" : ini.document.Lines().front().text;
  if (flags & 32) wanted.SavePath = read.SavePath;

  const bool carriable = Carriable(wanted.SavePath, ini.encoding, codec);
  const bool oneLine = wanted.SavePath.find_first_of(u"\r\n") == std::u16string::npos;
  try {
    WriteSettingsToDocument(wanted, ini.document);
    Check(oneLine);
  } catch (const std::invalid_argument&) {
    Check(!oneLine);
    return;
  }
  const DecodedIni again = DecodeIni(EncodeIni(ini.document, ini.encoding, codec), codec);
  Check(again.encoding == ini.encoding);
  TSettings back;
  ReadSettingsFromDocument(back, again.document, u"/default/");
  if (!carriable) back.SavePath = wanted.SavePath;
  Check(back == wanted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  static const Cp1251Codec cp1251;
  CheckIntegers(kUtf8.Decode(file));
  CheckIntegers(cp1251.Decode(file));
  CheckCodec(file, kUtf8);
  CheckCodec(file, cp1251);
  return 0;
}
