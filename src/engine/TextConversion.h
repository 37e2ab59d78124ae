// Text between the engine's wide strings and byte strings: a2w/w2a in the
// process's multibyte encoding (LC_CTYPE), up to the first zero; the UTF-8
// functions for any locale, with wchar_t of 32 bits or 16 (UTF-16, Windows).
#ifndef TAVIK4R_ENGINE_TEXTCONVERSION_H
#define TAVIK4R_ENGINE_TEXTCONVERSION_H

#include <cstddef>
#include <string>

std::wstring a2w(std::string text);
std::string w2a(std::wstring text);

// Replaces out by the wide form of length bytes of UTF-8; false (out left
// undefined) when the bytes are not valid UTF-8. The second form writes to
// room for length wide characters, and tells how many it wrote (no zero).
bool utf8ToWide(const char* bytes, std::size_t length, std::wstring& out);
bool utf8ToWide(const char* bytes, std::size_t length, wchar_t* out,
                std::size_t& written);
// Whether length bytes are UTF-8, as utf8ToWide would take them.
bool isUtf8(const char* bytes, std::size_t length);
// Replaces out by the UTF-8 form of length wide characters; false when the
// text is not valid Unicode (a lone surrogate, a number past U+10FFFF). The
// second form writes to room for four bytes a character, as utf8ToWide's.
bool wideToUtf8(const wchar_t* text, std::size_t length, std::string& out);
bool wideToUtf8(const wchar_t* text, std::size_t length, char* out,
                std::size_t& written);
// The UTF-8 form of a text the engine gave, or a std::runtime_error that
// says what it was ("A label") is not valid Unicode.
std::string engineTextToUtf8(const wchar_t* text, std::size_t length,
                             const char* what);
inline std::string engineTextToUtf8(const std::wstring& text,
                                    const char* what) {
  return engineTextToUtf8(text.data(), text.size(), what);
}

// Whether the process's multibyte encoding (LC_CTYPE) is UTF-8.
bool localeIsUtf8();

#endif
