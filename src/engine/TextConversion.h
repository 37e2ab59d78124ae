// Text between the engine's wide strings and byte strings: a2w/w2a in the
// process's multibyte encoding (LC_CTYPE), up to the first zero; the UTF-8
// functions for any locale, with wchar_t of 32 bits or 16 (UTF-16, Windows).
#ifndef TAVIK4R_ENGINE_TEXTCONVERSION_H
#define TAVIK4R_ENGINE_TEXTCONVERSION_H

#include <cstddef>
#include <string>

std::wstring a2w(std::string text);
std::string w2a(std::wstring text);

// False when the text is not valid UTF-8 (or, wide, not valid Unicode); the
// forms that write to out's room need one wide character a byte, four bytes
// a wide character, and tell how many they wrote (no zero).
bool utf8ToWide(const char* bytes, std::size_t length, wchar_t* out,
                std::size_t& written);
bool isUtf8(const char* bytes, std::size_t length);
bool wideToUtf8(const wchar_t* text, std::size_t length, char* out,
                std::size_t& written);
// The same of a text that ends at its first zero, or at capacity.
bool wideToUtf8UpToZero(const wchar_t* text, std::size_t capacity, char* out,
                        std::size_t& written);

// Converted into out sized for the most the text can take, then trimmed.
inline bool utf8ToWide(const char* bytes, std::size_t length,
                       std::wstring& out) {
  out.resize(length);
  std::size_t written = 0;
  if (!utf8ToWide(bytes, length, &out[0], written)) return false;
  out.resize(written);
  return true;
}

inline bool wideToUtf8(const wchar_t* text, std::size_t length,
                       std::string& out) {
  out.resize(length * 4);
  std::size_t written = 0;
  if (!wideToUtf8(text, length, &out[0], written)) return false;
  out.resize(written);
  return true;
}

// Or a std::runtime_error saying what ("A label") is not valid Unicode.
std::string engineTextToUtf8(const wchar_t* text, std::size_t length,
                             const char* what);
inline std::string engineTextToUtf8(const std::wstring& text,
                                    const char* what) {
  return engineTextToUtf8(text.data(), text.size(), what);
}

// Whether the process's multibyte encoding (LC_CTYPE) is UTF-8.
bool localeIsUtf8();

#endif
