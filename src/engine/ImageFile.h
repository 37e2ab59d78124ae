// Random reads from a library file for the header checks, with the file's
// size; bounds are checked in 64 bits, so a header's offsets can't wrap.
#ifndef TAVIK4R_ENGINE_IMAGEFILE_H
#define TAVIK4R_ENGINE_IMAGEFILE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace Tavik {

class ImageFile {
 public:
  explicit ImageFile(const std::string& path);
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  // Whether the file could be opened and measured.
  bool isOpen() const { return file != nullptr; }
  std::uint64_t size() const { return bytes; }
  // Whether [offset, offset + length) lies inside the file.
  bool holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes && length <= bytes - offset;
  }
  // Reads length bytes at offset; false when they are not all there.
  bool read(std::uint64_t offset, void* out, std::size_t length);

 private:
  std::FILE* file;
  std::uint64_t bytes;
};

// Little- or big-endian unsigned integers of 2, 4 or 8 bytes.
std::uint64_t readUnsigned(const unsigned char* bytes, int count,
                           bool bigEndian);

// "<what> up to byte <end>, but the file has <size> bytes": the headers'
// complaint about a part that lies past the end of the file.
std::string pastEnd(const std::string& what, std::uint64_t end,
                    std::uint64_t size);

}  // namespace Tavik

#endif
