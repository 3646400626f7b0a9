#include "LongTableWide.h"

#include <map>
#include <tuple>

#include "catalogue/Catalogue.h"

namespace velmora::present {

namespace {

// A value name given without a number: the catalogue's words (a criterion's
// verdict is its 1 or 0).
bool IsWord(const std::string& name) {
  const catalogue::TValue* value = catalogue::ValueNamed(name);
  return value && !value->range.numeric;
}

struct TColumn {
  std::size_t at = 0;  // the value's field; its bounds follow
  bool bounded = false;
};

}  // namespace

TWideTable WideTable(const std::vector<TFileRows>& files) {
  // The columns: each name once, in the order first given.
  std::vector<std::string> names;
  std::map<std::string, TColumn> columns;
  for (const TFileRows& file : files) {
    for (const TLongRow& row : file.rows) {
      auto [it, added] = columns.try_emplace(row.value_name);
      if (added) names.push_back(row.value_name);
      it->second.bounded = it->second.bounded || row.bounded;
    }
  }
  TWideTable table;
  for (const std::string& name : names) {
    TColumn& column = columns[name];
    column.at = table.columns.size();
    table.columns.push_back(name);
    table.words.push_back(IsWord(name));
    if (column.bounded) {
      for (const char* bound : {"_lower", "_upper"})
        table.columns.push_back(name + bound), table.words.push_back(false);
    }
  }
  // The rows: one per file, model and set, in the order first given.
  using TKey = std::tuple<std::size_t, std::string, std::optional<std::string>>;
  std::map<TKey, std::size_t> row_of;
  for (std::size_t f = 0; f < files.size(); ++f) {
    for (const TLongRow& row : files[f].rows) {
      auto [it, added] = row_of.try_emplace(TKey{f, row.model, row.set}, table.rows.size());
      if (added) {
        table.rows.push_back({files[f].file, row.model, row.set, "", std::vector<TWideField>(table.columns.size())});
      }
      TWideRow& wide = table.rows[it->second];
      if (!row.reference.empty()) wide.reference = row.reference;
      const TColumn& column = columns[row.value_name];
      TWideField& field = wide.fields[column.at];
      if (IsWord(row.value_name)) {
        if (!row.text.empty()) field.word = row.text;
      } else {
        field.number = row.value;
      }
      if (column.bounded) {
        wide.fields[column.at + 1].number = row.lower;
        wide.fields[column.at + 2].number = row.upper;
      }
    }
  }
  return table;
}

std::string WideTableText(const TWideTable& table, char delimiter) {
  std::string text = std::string("file") + delimiter + "model" + delimiter + "set" + delimiter + "reference";
  for (const std::string& column : table.columns) text += delimiter + column;
  text += "\n";
  for (const TWideRow& row : table.rows) {
    text += TextField(row.file, delimiter) + delimiter + TextField(row.model, delimiter) + delimiter +
            TextField(row.set.value_or(""), delimiter) + delimiter + TextField(row.reference, delimiter);
    for (const TWideField& field : row.fields) {
      text += delimiter;
      text += field.word ? TextField(*field.word, delimiter) : NumberField(field.number);
    }
    text += "\n";
  }
  return text;
}

}  // namespace velmora::present
