// The open panel's widgets and the choice they make.

#include "OpenPanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ColumnGuess.h"

namespace velmora::studio {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ColumnText(const std::optional<TColumnRef>& ref) {
  if (!ref) return kNoColumnEntry;
  return ref->number > 0 ? QString::number(ref->number) : Text(ref->name);
}

std::optional<TColumnRef> ColumnOf(const QComboBox* box) {
  const QString text = box->currentText().trimmed();
  if (text.isEmpty() || text == kNoColumnEntry) return std::nullopt;
  return ColumnRefFromText(text.toStdString());
}

QString Joined(const std::vector<std::string>& words) {
  QStringList list;
  for (const std::string& word : words) list << Text(word);
  return list.join(",");
}

QComboBox* ColumnBox(bool optional) {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(16);
  if (optional) box->addItem(kNoColumnEntry);
  return box;
}

void SetBoxText(QComboBox* box, const QString& text) {
  const int found = box->findText(text);
  if (found >= 0) {
    box->setCurrentIndex(found);
  } else {
    box->setEditText(text);
  }
}

}  // namespace

TOpenPanel::TOpenPanel(QWidget* parent) : QWidget(parent) {
  file_ = new QLabel("No file: open one with Open\u2026 or drop it on the window.");
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  open_ = new QPushButton("&Open\u2026");
  sheet_ = new QComboBox;
  sheet_label_ = new QLabel("S&heet:");
  sheet_label_->setBuddy(sheet_);
  expr_ = ColumnBox(false);
  models_ = new QLineEdit;
  models_->setPlaceholderText("a column, a list A,B or a pattern such as pred_*");
  set_ = ColumnBox(true);
  id_ = ColumnBox(true);
  intervals_ = new QCheckBox("Bootstrap &intervals and the comparison of models");
  note_ = new QLabel;
  note_->setWordWrap(true);
  run_ = new QPushButton("&Run");
  run_->setDefault(true);
  run_->setShortcut(QKeySequence("Ctrl+R"));
  preview_ = new QTableWidget;
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->verticalHeader()->setVisible(false);

  auto* top = new QHBoxLayout;
  top->addWidget(file_, 1);
  top->addWidget(open_);
  auto* form = new QFormLayout;
  form->addRow(sheet_label_, sheet_);
  form->addRow("&Observed (expr):", expr_);
  form->addRow("&Models (calc):", models_);
  form->addRow("&Set column:", set_);
  form->addRow("I&d column:", id_);
  form->addRow("", intervals_);
  auto* run_row = new QHBoxLayout;
  run_row->addWidget(note_, 1);
  run_row->addWidget(run_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(form);
  layout->addLayout(run_row);
  layout->addWidget(new QLabel("First rows:"));
  layout->addWidget(preview_, 1);
  sheet_->setVisible(false);
  sheet_label_->setVisible(false);
  QObject::connect(sheet_, &QComboBox::activated, this, [this] { Reload(); });
}

void TOpenPanel::Reload() {
  TStudioChoice choice = Choice();
  ShowFile(choice);
}

void TOpenPanel::ShowFile(const TStudioChoice& given) {
  given_ = given;
  given_models_ = Joined(given.calc);
  file_->setText(Text(given.file));
  const TInputFormat format = given.Format();
  const TPreview preview = PreviewFile(given.file, format, given.table.syntax);
  const bool workbook = format == TInputFormat::Xlsx;
  sheet_->setVisible(workbook);
  sheet_label_->setVisible(workbook);
  if (workbook) {
    sheet_->clear();
    for (const std::string& sheet : preview.sheets) sheet_->addItem(Text(sheet));
    if (given.table.choice.sheet) SetBoxText(sheet_, Text(*given.table.choice.sheet));
  }
  intervals_->setChecked(given.intervals);
  FillPreview(preview);
  FillColumns(preview, given);
}

void TOpenPanel::FillPreview(const TPreview& preview) {
  std::size_t width = preview.header.size();
  for (const auto& row : preview.rows) width = std::max(width, row.size());
  preview_->clear();
  preview_->setColumnCount(static_cast<int>(width));
  preview_->setRowCount(static_cast<int>(preview.rows.size()));
  QStringList labels;
  for (std::size_t i = 0; i < width; ++i)
    labels << (i < preview.header.size() ? Text(preview.header[i]) : QString::number(i + 1));
  preview_->setHorizontalHeaderLabels(labels);
  for (std::size_t r = 0; r < preview.rows.size(); ++r) {
    for (std::size_t c = 0; c < preview.rows[r].size(); ++c)
      preview_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Text(preview.rows[r][c])));
  }
  preview_->resizeColumnsToContents();
}

void TOpenPanel::FillColumns(const TPreview& preview, const TStudioChoice& given) {
  const bool pairs = given.Format() == TInputFormat::Pairs;
  for (QWidget* widget : std::initializer_list<QWidget*>{expr_, models_, set_, id_}) widget->setEnabled(!pairs);
  std::vector<std::string> names = preview.header;
  if (names.empty() && !preview.rows.empty() && !given.table.syntax.header) {
    for (std::size_t i = 0; i < preview.rows.front().size(); ++i) names.push_back(std::to_string(i + 1));
  }
  for (QComboBox* box : {expr_, set_, id_}) {
    box->clear();
    if (box != expr_) box->addItem(kNoColumnEntry);
    for (const std::string& name : names) box->addItem(Text(name));
  }
  if (pairs) {
    note_->setText("A pairs file: the expr and calc values of each line, one model.");
    return;
  }
  const TColumnGuess guess = GuessColumns(names);
  const auto name_of = [&](const std::optional<std::size_t>& column) {
    return column ? Text(names[*column]) : QString(kNoColumnEntry);
  };
  QStringList guessed;
  if (given.table.choice.expr) {
    SetBoxText(expr_, ColumnText(given.table.choice.expr));
  } else {
    SetBoxText(expr_, guess.expr ? name_of(guess.expr) : QString());
    guessed << "expr";
  }
  if (!given.calc.empty()) {
    models_->setText(given_models_);
  } else {
    std::vector<std::string> models;
    for (const std::size_t column : guess.models) models.push_back(names[column]);
    models_->setText(Joined(models));
    guessed << "models";
  }
  // The set and id columns are guessed only when the command line named no
  // columns at all.
  const bool named = given.table.choice.expr.has_value();
  SetBoxText(set_, given.set || named ? ColumnText(given.set) : name_of(guess.set));
  SetBoxText(id_, given.table.choice.id || named ? ColumnText(given.table.choice.id) : name_of(guess.id));
  if (!named)
    guessed << "set"
            << "id";
  note_->setText(guessed.isEmpty()
                     ? "The columns as given; change them and Run again at will."
                     : "Guessed from the header (" + guessed.join(", ") + "): check the columns, then Run.");
}

TStudioChoice TOpenPanel::Choice() const {
  TStudioChoice choice = given_;
  if (sheet_->isVisible() && sheet_->currentIndex() >= 0)
    choice.table.choice.sheet = sheet_->currentText().toStdString();
  choice.intervals = intervals_->isChecked();
  if (choice.Format() == TInputFormat::Pairs) return choice;
  choice.table.choice.expr = ColumnOf(expr_);
  const QString models = models_->text().trimmed();
  if (models != given_models_) {
    choice.calc.clear();
    if (!models.isEmpty()) choice.calc.push_back(models.toStdString());
  }
  choice.set = ColumnOf(set_);
  choice.table.choice.id = ColumnOf(id_);
  return choice;
}

}  // namespace velmora::studio
