#pragma once
// The XML parts of a workbook, each read by expat as a stream through the
// handlers of its part; names without their namespace prefixes.

// Debian's expat is built with DTD support; its amplification limits are
// declared only under this macro.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <optional>
#include <string>
#include <string_view>

#include "input/XlsxArchive.h"

namespace velmora::xlsx {

// A name without its namespace prefix ("x:row" is "row"). The parts are
// read without namespace processing: a workbook's element and attribute
// names are distinct without their namespaces, and short names keep the
// parse fast.
std::string_view LocalName(const XML_Char* name);

// The value of the attribute of local name `local` (any namespace), if any.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view local);

bool EndsWith(std::string_view text, std::string_view suffix);

// A part of the package read by expat: no document type declarations (no
// entity can be declared, so none can expand or be fetched), and expat's
// amplification limits on besides.
class TXmlPart {
 public:
  virtual ~TXmlPart() = default;

  // The part `name` of `archive`, parsed to its end: the first problem, if any.
  std::optional<std::string> Parse(TXlsxArchive& archive, const std::string& name);

 protected:
  virtual void Start(std::string_view /*local*/, const XML_Char** /*attributes*/) {}
  virtual void End(std::string_view /*local*/) {}
  virtual void Text(std::string_view /*text*/) {}

  // Stops the parse with `message` (the first one stays).
  void Fail(std::string message) {
    if (!problem_) problem_ = std::move(message);
    if (parser_ != nullptr) XML_StopParser(parser_, XML_FALSE);
  }
  bool Failed() const { return problem_.has_value(); }
  const std::string& PartName() const { return name_; }

 private:
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->Start(LocalName(name), attributes);
  }
  static void OnEnd(void* self, const XML_Char* name) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->End(LocalName(name));
  }
  static void OnText(void* self, const XML_Char* text, int length) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->Text(std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* part = static_cast<TXmlPart*>(self);
    part->Fail(part->name_ + " holds a document type declaration, which no workbook has; refused.");
  }

  std::string name_;
  XML_Parser parser_ = nullptr;
  std::optional<std::string> problem_;
};
}  // namespace velmora::xlsx
