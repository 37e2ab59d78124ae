/*
 * Checks an ELF file's headers against its size without mapping it. elfImageProblem takes the 32-
 * or 64-bit field layout from the class byte, then walks the program headers and then the section
 * headers, and compares each segment's and each file-backed section's range with ImageFile::holds.
 * Every read goes through the one ImageFile, and readUnsigned decodes each field in the byte order
 * the header names. The first range that lies outside the file becomes the pastEnd sentence, and
 * an empty string means none was found.
 */
#include "engine/ElfImage.h"

#include <cstdint>
#include <string>

namespace Tavik {

namespace {

const std::uint64_t kNoBits = 8;  // SHT_NOBITS: a section with no file bytes

// Where the fields sit in the 32-bit and the 64-bit layout.
struct ElfLayout {
  // Width of the address and offset fields; header counts and entry sizes are read as 2 bytes
  // whatever the layout.
  int word;  // bytes of an address or offset
  int headerSize;
  int phoff, shoff, phentsize, phnum, shentsize, shnum;
  int segmentSize, pOffset, pFilesz;
  int sectionSize, shType, shOffset, shSize;
};

const ElfLayout kElf32 = {4, 52, 28, 32, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20};
const ElfLayout kElf64 = {8, 64, 32, 40, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32};

}  // namespace

bool isElfImage(ImageFile& file) {
  unsigned char magic[4];
  return file.read(0, magic, 4) && magic[0] == 0x7F && magic[1] == 'E' &&
         magic[2] == 'L' && magic[3] == 'F';
}

std::string elfImageProblem(ImageFile& file) {
  unsigned char header[64] = {0};
  if (!file.read(0, header, 16)) return "the ELF header is cut short";
  // The layout is picked before the class is checked; for any class other than 1 or 2 the next
  // line returns before the layout is used.
  const ElfLayout& l = header[4] == 2 ? kElf64 : kElf32;
  if (header[4] != 1 && header[4] != 2) return "";  // the loader refuses it
  const bool big = header[5] == 2;
  // Only 16 bytes were needed to learn the class and byte order; the full header's size depends on
  // the layout.
  if (!file.read(0, header, l.headerSize))
    return pastEnd("the ELF header goes", l.headerSize, file.size());
  auto field = [&](const unsigned char* at, int offset, int count) {
    return readUnsigned(at + offset, count, big);
  };

  const std::uint64_t phoff = field(header, l.phoff, l.word);
  const std::uint64_t phentsize = field(header, l.phentsize, 2);
  const std::uint64_t phnum = field(header, l.phnum, 2);
  if (phnum > 0) {
    if (phentsize < static_cast<std::uint64_t>(l.segmentSize))
      return "the ELF header gives program headers of " +
             std::to_string(phentsize) + " bytes";
    if (!file.holds(phoff, phentsize * phnum))
      return pastEnd("the program headers go", phoff + phentsize * phnum,
                     file.size());
  }
  for (std::uint64_t i = 0; i < phnum; ++i) {
    unsigned char segment[56];
    if (!file.read(phoff + i * phentsize, segment, l.segmentSize))
      return "a program header can't be read";
    const std::uint64_t offset = field(segment, l.pOffset, l.word);
    const std::uint64_t filesz = field(segment, l.pFilesz, l.word);
    if (!file.holds(offset, filesz))
      return pastEnd("segment " + std::to_string(i + 1) + " goes",
                     offset + filesz, file.size());
  }

  const std::uint64_t shoff = field(header, l.shoff, l.word);
  const std::uint64_t shentsize = field(header, l.shentsize, 2);
  std::uint64_t shnum = field(header, l.shnum, 2);
  // A zero section header offset means no section table, so the check ends once the segments pass.
  if (shoff == 0) return "";
  if (shentsize < static_cast<std::uint64_t>(l.sectionSize))
    return "the ELF header gives section headers of " +
           std::to_string(shentsize) + " bytes";
  unsigned char section[64];
  // More than 0xFF00 sections: the count is the first section's size.
  if (shnum == 0) {
    if (!file.read(shoff, section, l.sectionSize))
      return pastEnd("the section headers go", shoff + shentsize,
                     file.size());
    shnum = field(section, l.shSize, l.word);
  }
  // The division bounds shnum first so that shentsize * shnum cannot overflow: with 64-byte
  // entries and a 6400-byte file, at most 100 headers pass.
  if (shnum > file.size() / shentsize || !file.holds(shoff, shentsize * shnum))
    return pastEnd("the section headers go", shoff + shentsize * shnum,
                   file.size());
  for (std::uint64_t i = 0; i < shnum; ++i) {
    if (!file.read(shoff + i * shentsize, section, l.sectionSize))
      return "a section header can't be read";
    // Sections of type kNoBits occupy no file bytes, so their offset and size are not compared
    // with the file.
    if (field(section, l.shType, 4) == kNoBits) continue;
    const std::uint64_t offset = field(section, l.shOffset, l.word);
    const std::uint64_t size = field(section, l.shSize, l.word);
    if (!file.holds(offset, size))
      return pastEnd("section " + std::to_string(i) + " goes", offset + size,
                     file.size());
  }
  return "";
}

}  // namespace Tavik
