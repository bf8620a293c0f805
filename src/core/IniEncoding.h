// The bytes of an INI file: which encoding a file is in, its lines, and the
// bytes written back. A file that starts with the UTF-16LE byte-order mark
// is UTF-16LE and stays so; one that starts with the UTF-8 mark is UTF-8 and
// stays so; any other file, and every new one, is in the system's 8-bit code
// page given by the caller. Lines end at CR LF, LF or a lone CR; lines the
// program did not change are written back byte for byte, new and changed
// lines end with CR LF. Whether a file whose new lines its encoding cannot
// hold becomes UTF-16LE is IniFile's choice.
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

// True when every line the program added or changed comes back from
// `encoding` as it went in; an 8-bit code page without one of its
// characters would store "?" or a look-alike instead. Lines read from the
// file go back as their own bytes and need no check.
bool IniHoldsNewLines(const IniDocument& document, IniEncoding encoding, const TextCodec& eightBitCodec);

// The document with every line to be encoded afresh from its text, for a
// file that changes its encoding: lines keep their text, and each ends with
// CR LF. Bytes that did not decode (U+FFFD in the text) cannot follow.
IniDocument WithEveryLineNew(const IniDocument& document);

}  // namespace vorneka
