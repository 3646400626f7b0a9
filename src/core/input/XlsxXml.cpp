#include "input/XlsxXml.h"

#include <new>

namespace velmora::xlsx {

std::string_view LocalName(const XML_Char* name) {
  const std::string_view text = name;
  const std::size_t mark = text.rfind(':');
  return mark == std::string_view::npos ? text : text.substr(mark + 1);
}

const XML_Char* Attribute(const XML_Char** attributes, std::string_view local) {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    // Namespace declarations ("xmlns:r") are no attributes of the element.
    if (LocalName(a[0]) == local && std::string_view(a[0]).substr(0, 5) != "xmlns") return a[1];
  }
  return nullptr;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::optional<std::string> TXmlPart::Parse(TXlsxArchive& archive, const std::string& name) {
  name_ = name;
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) throw std::bad_alloc();
  parser_ = parser;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
  std::optional<std::string> xml_problem;
  const auto feed = [&](const char* data, std::size_t size, bool final) {
    if (XML_Parse(parser, data, static_cast<int>(size), final ? 1 : 0) == XML_STATUS_OK) return true;
    if (!problem_) {
      xml_problem = name_ + " is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                    XML_ErrorString(XML_GetErrorCode(parser)) + ").";
    }
    return false;
  };
  std::optional<std::string> archive_problem =
      archive.Stream(name, [&](std::string_view piece) { return feed(piece.data(), piece.size(), false); });
  if (!archive_problem && !problem_ && !xml_problem) feed(nullptr, 0, true);
  XML_ParserFree(parser);
  parser_ = nullptr;
  if (archive_problem) return archive_problem;
  if (problem_) return problem_;
  return xml_problem;
}
}  // namespace velmora::xlsx
