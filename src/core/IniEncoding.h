// The bytes of an INI file: which encoding a file is in, its lines, and the
// bytes written back. A file that starts with the UTF-16LE byte-order mark
// is UTF-16LE and stays so; one that starts with the UTF-8 mark is UTF-8 and
// stays so; any other file, and every new one, is in the system's 8-bit code
// page given by the caller. Lines end at CR LF, LF or a lone CR; lines the
// program did not change are written back byte for byte, new and changed
// lines end with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/IniDocument.h"
#include "core/TextCodec.h"

namespace vorneka {

enum class IniEncoding { EightBit, Utf8WithBom, Utf16Le };

struct DecodedIni {
  IniDocument document;
  IniEncoding encoding = IniEncoding::EightBit;
};

// Never fails: bytes the encoding cannot hold decode to U+FFFD in the
// line's text, and a UTF-16LE file's odd last byte (half a character) is
// dropped.
DecodedIni DecodeIni(std::string_view bytes, const TextCodec& eightBitCodec);

std::string EncodeIni(const IniDocument& document, IniEncoding encoding, const TextCodec& eightBitCodec);

}  // namespace vorneka
