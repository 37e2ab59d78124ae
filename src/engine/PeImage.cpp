/*
 * Checks a PE file's headers against its size. The DOS header gives the offset of the PE signature
 * and COFF header, which give the section count and optional header size, and from those come
 * SizeOfHeaders and the section table. Each section's raw data range is tested with
 * ImageFile::holds, and the first range outside the file is reported through pastEnd; a file
 * without the PE signature is left to the loader.
 */
#include "engine/PeImage.h"

#include <cstdint>
#include <string>

namespace Tavik {

namespace {

const std::uint64_t kCoffHeaderSize = 20;
const std::uint64_t kSectionHeaderSize = 40;

std::uint64_t little(const unsigned char* at, int count) {
  return readUnsigned(at, count, false);
}

}  // namespace

bool isPeImage(ImageFile& file) {
  unsigned char magic[2];
  return file.read(0, magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

std::string peImageProblem(ImageFile& file) {
  unsigned char dos[64];
  if (!file.read(0, dos, sizeof dos))
    return pastEnd("the DOS header goes", sizeof dos, file.size());
  // The DOS header's field at 0x3C holds the file offset of the PE signature.
  const std::uint64_t pe = little(dos + 0x3C, 4);
  unsigned char coff[4 + kCoffHeaderSize];
  if (!file.read(pe, coff, sizeof coff))
    return pastEnd("the PE header goes", pe + sizeof coff, file.size());
  // Not a PE image (an old DOS program): the loader refuses it itself.
  if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
    return "";
  const std::uint64_t sections = little(coff + 4 + 2, 2);
  const std::uint64_t optionalSize = little(coff + 4 + 16, 2);
  const std::uint64_t optional = pe + sizeof coff;

  // SizeOfHeaders sits at the same place in PE32 and PE32+ headers.
  if (optionalSize >= 64) {
    unsigned char sizeOfHeaders[4];
    if (!file.read(optional + 60, sizeOfHeaders, 4))
      return pastEnd("the optional header goes", optional + optionalSize,
                     file.size());
    const std::uint64_t headers = little(sizeOfHeaders, 4);
    if (!file.holds(0, headers))
      return pastEnd("the headers go", headers, file.size());
  }

  const std::uint64_t table = optional + optionalSize;
  // sections comes from a 2-byte field, so multiplying it by 40 cannot overflow.
  if (!file.holds(table, sections * kSectionHeaderSize))
    return pastEnd("the section table goes",
                   table + sections * kSectionHeaderSize, file.size());
  for (std::uint64_t i = 0; i < sections; ++i) {
    unsigned char section[kSectionHeaderSize];
    if (!file.read(table + i * kSectionHeaderSize, section, sizeof section))
      return "a section header can't be read";
    const std::uint64_t rawSize = little(section + 16, 4);
    const std::uint64_t rawPointer = little(section + 20, 4);
    // A section with no raw data has nothing in the file to check.
    if (rawSize != 0 && !file.holds(rawPointer, rawSize))
      return pastEnd("section " + std::to_string(i + 1) + " goes",
                     rawPointer + rawSize, file.size());
  }
  return "";
}

}  // namespace Tavik
