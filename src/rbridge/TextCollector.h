// The collector of a character column. The engine's wide texts become R
// strings marked UTF-8 in groups, so that R is entered once per group
// rather than once per cell. Labels stay put for the whole read, one
// address and one place in their set per distinct label: each becomes one
// R string, kept by its place, so a label met again costs an array look-up.
#ifndef TAVIK4R_RBRIDGE_TEXTCOLLECTOR_H
#define TAVIK4R_RBRIDGE_TEXTCOLLECTOR_H

#include <Rcpp.h>

#include <string>
#include <vector>

#include "model/FlatMap.h"
#include "rbridge/ColumnCollector.h"

namespace R {

class TextCollector : public ColumnCollector {
 public:
  explicit TextCollector(const std::string& name);
  void reserve(R_xlen_t cells) override;
  void append(const Tavik::CellBatch& cells) override;
  SEXP finish() override;

 private:
  // A cell whose R string is still to be made from its UTF-8 bytes.
  struct Pending {
    R_xlen_t cell;
    std::size_t offset;
    std::size_t length;
    const wchar_t* stable;  // the label's address, or null
    int place;              // the label's place in its set, or -1
  };
  void appendLabels(const Tavik::CellBatch& cells);
  // stable: the text is a label at an address that stays put; place: its
  // place in its set, or -1.
  void appendText(const wchar_t* text, bool stable, int place);
  void store(SEXP charsxp, int place);
  void makeRoom(R_xlen_t cells);
  void resize(R_xlen_t length);
  void queue(const wchar_t* text, bool stable, int place);
  void flush();

  std::string name;
  Rcpp::RObject data;
  R_xlen_t filled = 0;
  R_xlen_t capacity = 0;
  // Every R string kept below is also stored in data, which keeps it.
  Tavik::FlatMap<const wchar_t*, SEXP> charsxpByText;
  const wchar_t* lastAddedText = nullptr;
  SEXP lastAddedCharsxp = nullptr;
  std::vector<SEXP> byPlace;
  // The cells queued so far: the first `queued` of pending, which only
  // grows (up to a group's cells).
  std::vector<Pending> pending;
  std::size_t queued = 0;
  // The queued cells' UTF-8, pendingUsed bytes of it.
  std::string pendingBytes;
  std::size_t pendingUsed = 0;
  // Labels queued since the last group, by address, so a label met again
  // before its R string exists is converted only once.
  Tavik::FlatMap<const wchar_t*, bool> queuedByText;
  const wchar_t* lastQueuedText = nullptr;
};

}  // namespace R

#endif
