/*
 * Opens the file once and measures it by seeking to its end; a file that fails to open or measure
 * stays closed with size 0, and read then refuses every request.
 */
#include "engine/ImageFile.h"

namespace Tavik {

ImageFile::ImageFile(const std::string& path)
    : file(std::fopen(path.c_str(), "rb")), bytes(0) {
  if (!file) return;
  // A library beyond 2 GB is no engine library; its size is not asked.
  long end = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) end = std::ftell(file);
  if (end < 0) {
    std::fclose(file);
    file = nullptr;
    return;
  }
  bytes = static_cast<std::uint64_t>(end);
}

ImageFile::~ImageFile() {
  if (file) std::fclose(file);
}

bool ImageFile::read(std::uint64_t offset, void* out, std::size_t length) {
  // Offsets above 0x7FFFFFFF are refused because fseek takes a long.
  if (!file || !holds(offset, length) || offset > 0x7FFFFFFF) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, length, file) == length;
}

std::uint64_t readUnsigned(const unsigned char* bytes, int count,
                           bool bigEndian) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    // Big-endian takes the bytes in order, little-endian from the last: {0x01, 0x02} read
    // little-endian gives 0x0201.
    const int at = bigEndian ? i : count - 1 - i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

std::string pastEnd(const std::string& what, std::uint64_t end,
                    std::uint64_t size) {
  return what + " up to byte " + std::to_string(end) + ", but the file has " +
         std::to_string(size) + " bytes";
}

}  // namespace Tavik
