// Encoding detection, line splitting and the bytes of an INI file.
#include "core/IniEncoding.h"

#include <vector>

namespace vorneka {

namespace {

// Each mark is detected and stripped by DecodeIni and written again by EncodeIni; the two never
// both match, since their first bytes differ.
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Splits a sequence of code units (bytes or UTF-16 units) into lines, each
// given as [begin, end of text) and [begin, end with its break).
struct LineSpan {
  std::size_t begin;
  std::size_t textEnd;
  // Equals textEnd only for a last line that has no break.
  std::size_t end;
};

template <typename Unit>
std::vector<LineSpan> SplitLines(std::basic_string_view<Unit> units) {
  std::vector<LineSpan> spans;
  std::size_t begin = 0;
  while (begin < units.size()) {
    std::size_t i = begin;
    while (i < units.size() && units[i] != Unit('\r') && units[i] != Unit('\n')) ++i;
    std::size_t end = i;
    if (end < units.size()) {
      // CR LF is one break of two units; a CR followed by anything else, or at the end, is a break
      // of one, so "\n\r" and "\r\r" each make two lines.
      end += (units[end] == Unit('\r') && end + 1 < units.size() && units[end + 1] == Unit('\n')) ? 2 : 1;
    }
    spans.push_back({begin, i, end});
    begin = end;
  }
  return spans;
}

// The text is decoded without its break, while the original keeps the raw bytes with the break, so
// EncodeIni can write an unchanged line back byte for byte.
IniDocument DecodeEightBit(std::string_view body, const TextCodec& codec) {
  std::vector<IniDocument::Line> lines;
  for (const LineSpan& s : SplitLines(body)) {
    lines.push_back({codec.Decode(body.substr(s.begin, s.textEnd - s.begin)),
                     std::string(body.substr(s.begin, s.end - s.begin))});
  }
  return IniDocument(std::move(lines));
}

IniDocument DecodeUtf16Le(std::string_view body) {
  // Integer division drops an odd last byte.
  std::u16string units(body.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Low byte first: the bytes 0x41 0x00 give u'A'.
    units[i] = char16_t(static_cast<unsigned char>(body[2 * i]) | (static_cast<unsigned char>(body[2 * i + 1]) << 8));
  }
  std::vector<IniDocument::Line> lines;
  for (const LineSpan& s : SplitLines(std::u16string_view(units))) {
    lines.push_back({units.substr(s.begin, s.textEnd - s.begin),
                     std::string(body.substr(2 * s.begin, 2 * (s.end - s.begin)))});
  }
  return IniDocument(std::move(lines));
}

std::string EncodeText(std::u16string_view text, IniEncoding encoding, const TextCodec& codec) {
  switch (encoding) {
    case IniEncoding::Utf16Le: {
      std::string out;
      out.reserve(text.size() * 2);
      for (const char16_t c : text) {
        // Low byte then high byte, one unit at a time, so a surrogate pair goes out as its two
        // units unchanged.
        out += char(c & 0xFF);
        out += char(c >> 8);
      }
      return out;
    }
    case IniEncoding::Utf8WithBom:
      return ToUtf8(text);
    case IniEncoding::EightBit:
      break;
  }
  return codec.Encode(text);
}

bool EndsWithBreak(std::string_view original, IniEncoding encoding) {
  if (encoding == IniEncoding::Utf16Le) {
    // In UTF-16LE a CR or LF is its low byte followed by a zero high byte, so only the last unit
    // is checked.
    return original.size() >= 2 && original.back() == '\0' &&
           (original[original.size() - 2] == '\n' || original[original.size() - 2] == '\r');
  }
  return !original.empty() && (original.back() == '\n' || original.back() == '\r');
}

}  // namespace

DecodedIni DecodeIni(std::string_view bytes, const TextCodec& eightBitCodec) {
  if (bytes.starts_with(kUtf16LeBom)) {
    return {DecodeUtf16Le(bytes.substr(kUtf16LeBom.size())), IniEncoding::Utf16Le};
  }
  if (bytes.starts_with(kUtf8Bom)) {
    static const Utf8Codec utf8;
    return {DecodeEightBit(bytes.substr(kUtf8Bom.size()), utf8), IniEncoding::Utf8WithBom};
  }
  // Any file without a mark is decoded with the caller's 8-bit codec.
  return {DecodeEightBit(bytes, eightBitCodec), IniEncoding::EightBit};
}

std::string EncodeIni(const IniDocument& document, IniEncoding encoding, const TextCodec& eightBitCodec) {
  std::string out;
  // The mark is written first, since DecodeIni stripped it from every line.
  if (encoding == IniEncoding::Utf16Le) out += kUtf16LeBom;
  if (encoding == IniEncoding::Utf8WithBom) out += kUtf8Bom;
  const std::string lineBreak = EncodeText(u"\r\n", encoding, eightBitCodec);
  const auto& lines = document.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An empty original marks a new or changed line: it is encoded from its text and always
    // followed by CR LF, even as the last line.
    if (lines[i].original.empty()) {
      out += EncodeText(lines[i].text, encoding, eightBitCodec);
      out += lineBreak;
    } else {
      out += lines[i].original;
      // An original line keeps its own break; one is added only when another line follows it, so a
      // file's unbroken last line stays unbroken unless lines were added after it.
      if (i + 1 < lines.size() && !EndsWithBreak(lines[i].original, encoding)) out += lineBreak;
    }
  }
  return out;
}

bool IniHoldsNewLines(const IniDocument& document, IniEncoding encoding, const TextCodec& eightBitCodec) {
  // Every char16_t unit survives UTF-16LE, so no line needs the round trip.
  if (encoding == IniEncoding::Utf16Le) return true;
  for (const IniDocument::Line& line : document.Lines()) {
    if (!line.original.empty()) continue;
    const std::string bytes = EncodeText(line.text, encoding, eightBitCodec);
    // Each new line is encoded and decoded again, and a single changed character fails the whole
    // document.
    const std::u16string back = encoding == IniEncoding::Utf8WithBom ? FromUtf8(bytes) : eightBitCodec.Decode(bytes);
    if (back != line.text) return false;
  }
  return true;
}

IniDocument WithEveryLineNew(const IniDocument& document) {
  std::vector<IniDocument::Line> lines;
  lines.reserve(document.Lines().size());
  // An empty original makes EncodeIni encode each line afresh from its text.
  for (const IniDocument::Line& line : document.Lines()) lines.push_back({line.text, {}});
  return IniDocument(std::move(lines));
}

}  // namespace vorneka
