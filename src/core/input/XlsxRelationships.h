#pragma once
// A package's relationships parts: which part each relationship id leads
// to, and of what type, with the targets resolved against the source's
// folder.

#include <map>
#include <string>
#include <string_view>

#include "input/XlsxXml.h"

namespace velmora::xlsx {

struct TRelationship {
  std::string type;
  std::string target;  // the part's name in the archive
};

// "xl/worksheets/../sharedStrings.xml" as "xl/sharedStrings.xml"; a target
// from "/" is from the package's root.
std::string ResolvedTarget(const std::string& base_folder, std::string_view target);

std::string FolderOf(const std::string& part);

// The relationships part of `part`: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& part);

class TRelationshipsPart : public TXmlPart {
 public:
  explicit TRelationshipsPart(std::string base_folder) : base_folder_(std::move(base_folder)) {}
  std::map<std::string, TRelationship> by_id;

 protected:
  void Start(std::string_view local, const XML_Char** attributes) override {
    if (local != "Relationship") return;
    const XML_Char* id = Attribute(attributes, "Id");
    const XML_Char* type = Attribute(attributes, "Type");
    const XML_Char* target = Attribute(attributes, "Target");
    const XML_Char* mode = Attribute(attributes, "TargetMode");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    if (mode != nullptr && std::string_view(mode) == "External") return;
    by_id[id] = TRelationship{type, ResolvedTarget(base_folder_, target)};
  }

 private:
  std::string base_folder_;
};
}  // namespace velmora::xlsx
