#include "engine/TextConversion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace {

// The text in the other width, by the C function convert, named in errors.
template <typename To, typename From, typename Convert>
To convertLocale(const From& text, Convert convert, const char* name) {
  if (text.empty()) return To();
  const size_t failed = static_cast<size_t>(-1);
  const size_t count = convert(nullptr, text.c_str(), 0);
  To out(count == failed ? 0 : count, 0);
  if (count == failed || convert(&out[0], text.c_str(), count + 1) != count)
    throw std::runtime_error(std::string(name) + ": conversion failed");
  return out;
}

const unsigned long kMaxCodePoint = 0x10FFFF;

bool isSurrogate(unsigned long c) { return c >= 0xD800 && c <= 0xDFFF; }

const std::uint64_t kHighBits = 0x8080808080808080ull;

// Where the run of ASCII bytes from s[i] ends, found many bytes at a time;
// the last few are read as a group ending where the text does, never past it.
inline std::size_t asciiRunEnd(const unsigned char* s, std::size_t i,
                               std::size_t length) {
#if defined(__SSE2__)
  // Sixteen at a time: the mask of their high bits tells where the run ends.
  for (; length - i >= 16; i += 16) {
    const int high = _mm_movemask_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
  }
  if (length >= 16 && i < length) {
    const std::size_t from = length - 16;
    const int high =
        _mm_movemask_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from))) >>
        (i - from);
    return high != 0 ? i + static_cast<std::size_t>(__builtin_ctz(high))
                     : length;
  }
#endif
  std::uint64_t word;
  for (; length - i >= 8; i += 8) {
    std::memcpy(&word, s + i, 8);
    if ((word & kHighBits) != 0) break;
  }
  if (length - i < 8 && length >= 8 && i < length) {
    std::memcpy(&word, s + length - 8, 8);
    if ((word & kHighBits) == 0) return length;
  }
  while (i < length && s[i] < 0x80) ++i;
  return i;
}

// Eight ASCII bytes as eight wide characters.
inline void widenAscii8(const unsigned char* s, wchar_t* to) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i units =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                        zero);
  if (sizeof(wchar_t) == 2) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), units);
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_unpacklo_epi16(units, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4),
                     _mm_unpackhi_epi16(units, zero));
  }
#else
  for (int k = 0; k < 8; ++k) to[k] = static_cast<wchar_t>(s[k]);
#endif
}

// How many of the first eight wide characters are ASCII (and, with
// kStopAtZero, not zero); they are written at to, which takes eight bytes
// whatever the count.
template <bool kStopAtZero>
inline int asciiPrefix8(const wchar_t* text, char* to) {
#if defined(__SSE2__)
  const __m128i* from = reinterpret_cast<const __m128i*>(text);
  // Saturated to 16 bits: what is past ASCII or negative stays so.
  const __m128i units =
      sizeof(wchar_t) == 2
          ? _mm_loadu_si128(from)
          : _mm_packs_epi32(_mm_loadu_si128(from), _mm_loadu_si128(from + 1));
  // Signed, 0 (or 1) to 127 only: a 16-bit unit past 0x7FFF reads negative.
  const __m128i ascii = _mm_and_si128(
      _mm_cmpgt_epi16(units, _mm_set1_epi16(kStopAtZero ? 0 : -1)),
      _mm_cmplt_epi16(units, _mm_set1_epi16(0x80)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to),
                   _mm_packus_epi16(units, units));
  const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) &
                         0xFFFFu;
  return stops == 0 ? 8 : __builtin_ctz(stops) / 2;
#else
  int k = 0;
  for (; k < 8; ++k) {
    const unsigned long c = static_cast<unsigned long>(text[k]);
    if (c >= 0x80 || (kStopAtZero && c == 0)) break;
    to[k] = static_cast<char>(c);
  }
  return k;
#endif
}

// The code point of the sequence that starts at s[i], a byte past ASCII,
// and how many bytes it takes; 0 when the bytes there are not UTF-8.
inline std::size_t decodeSequence(const unsigned char* s, std::size_t length,
                                  std::size_t i, unsigned long& c) {
  const unsigned char lead = s[i];
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  c = lead & (0x3F >> extra);
  if (length - i <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char next = s[i + k];
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and numbers past U+10FFFF are not UTF-8.
  static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra] || c > kMaxCodePoint || isSurrogate(c)) return 0;
  return extra + 1;
}

}  // namespace

std::wstring a2w(std::string text) {
  return convertLocale<std::wstring>(text, std::mbstowcs, "mbstowcs");
}

std::string w2a(std::wstring text) {
  return convertLocale<std::string>(text, std::wcstombs, "wcstombs");
}

bool utf8ToWide(const char* bytes, std::size_t length, wchar_t* out,
                std::size_t& written) {
  wchar_t* to = out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    const std::size_t start = i;
    const std::size_t end = asciiRunEnd(s, i, length);
    for (; end - i >= 8; i += 8, to += 8) widenAscii8(s + i, to);
    if (i < end && end - start >= 8) {
      // The run's last few bytes: eight that end where the run does.
      widenAscii8(s + end - 8, to - (8 - (end - i)));
      to += end - i;
      i = end;
    }
    for (; i < end; ++i) *to++ = static_cast<wchar_t>(s[i]);
    if (i == length) break;
    unsigned long c;
    const std::size_t taken = decodeSequence(s, length, i, c);
    if (taken == 0) return false;
    i += taken;
    if (sizeof(wchar_t) >= 4 || c < 0x10000) {
      *to++ = static_cast<wchar_t>(c);
    } else {
      // Four bytes give two UTF-16 units: still no more units than bytes.
      c -= 0x10000;
      *to++ = static_cast<wchar_t>(0xD800 + (c >> 10));
      *to++ = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
  }
  written = static_cast<std::size_t>(to - out);
  return true;
}

bool isUtf8(const char* bytes, std::size_t length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    i = asciiRunEnd(s, i, length);
    if (i == length) break;
    unsigned long c;
    const std::size_t taken = decodeSequence(s, length, i, c);
    if (taken == 0) return false;
    i += taken;
  }
  return true;
}

namespace {

// The character at text[i], past ASCII, as UTF-8 at to; i moves past it
// (two units for a UTF-16 pair). False when it is not Unicode.
inline bool encodeWide(const wchar_t* text, std::size_t length,
                       std::size_t& i, char*& to) {
  unsigned long c = static_cast<unsigned long>(text[i]);
  if (sizeof(wchar_t) < 4) c &= 0xFFFF;
  if (sizeof(wchar_t) < 4 && c >= 0xD800 && c <= 0xDBFF) {
    if (i + 1 >= length) return false;
    const unsigned long low = static_cast<unsigned long>(text[i + 1]) & 0xFFFF;
    if (low < 0xDC00 || low > 0xDFFF) return false;
    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    ++i;
  } else if (isSurrogate(c) || c > kMaxCodePoint) {
    return false;
  }
  if (c < 0x800) {
    *to++ = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    *to++ = static_cast<char>(0xE0 | (c >> 12));
    *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    *to++ = static_cast<char>(0xF0 | (c >> 18));
    *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *to++ = static_cast<char>(0x80 | (c & 0x3F));
  ++i;
  return true;
}

// Up to limit characters, or with kStopAtZero to the first zero.
template <bool kStopAtZero>
bool narrowToUtf8(const wchar_t* text, std::size_t limit, char* out,
                  std::size_t& written) {
  char* to = out;
  std::size_t i = 0;
  for (;;) {
    if (limit - i >= 8) {
      const int ascii = asciiPrefix8<kStopAtZero>(text + i, to);
      i += ascii;
      to += ascii;
      if (ascii == 8) continue;
    } else {
      for (; i < limit; ++i) {
        const unsigned long c = static_cast<unsigned long>(text[i]) &
                                (sizeof(wchar_t) < 4 ? 0xFFFFUL : ~0UL);
        if (c >= 0x80 || (kStopAtZero && c == 0)) break;
        *to++ = static_cast<char>(c);
      }
    }
    if (i == limit || (kStopAtZero && text[i] == 0)) {
      written = static_cast<std::size_t>(to - out);
      return true;
    }
    if (!encodeWide(text, limit, i, to)) return false;
  }
}

}  // namespace

bool wideToUtf8(const wchar_t* text, std::size_t length, char* out,
                std::size_t& written) {
  return narrowToUtf8<false>(text, length, out, written);
}

bool wideToUtf8UpToZero(const wchar_t* text, std::size_t capacity, char* out,
                        std::size_t& written) {
  return narrowToUtf8<true>(text, capacity, out, written);
}

std::string engineTextToUtf8(const wchar_t* text, std::size_t length,
                             const char* what) {
  std::string bytes;
  if (!wideToUtf8(text, length, bytes))
    throw std::runtime_error(std::string(what) +
                             " from the engine is not valid Unicode");
  return bytes;
}

bool localeIsUtf8() {
#ifdef _WIN32
  // R on Windows runs with the UTF-8 code page from version 4.2 on.
  return GetACP() == CP_UTF8;
#else
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                std::strcmp(codeset, "utf8") == 0);
#endif
}
