#pragma once
// The shared strings part: the texts a sheet's string cells refer to by
// index, phonetic runs left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/XlsxXml.h"

namespace velmora::xlsx {

// The shared strings, one after another in one buffer: a sheet refers to
// them by index.
class TSharedStringsPart : public TXmlPart {
 public:
  std::size_t Count() const { return ends_.size(); }
  std::string_view At(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

 protected:
  void Start(std::string_view local, const XML_Char**) override {
    if (local == "si") {
      in_item_ = true;
    } else if (local == "rPh") {
      ++phonetic_;
    } else if (local == "t" && in_item_ && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void End(std::string_view local) override {
    if (local == "si") {
      in_item_ = false;
      ends_.push_back(text_.size());
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "t") {
      in_text_ = false;
    }
  }
  void Text(std::string_view text) override {
    if (in_text_) text_.append(text);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
  bool in_item_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;
};

}  // namespace velmora::xlsx
