// The main window's parts and how they work together.

#include "StudioWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "RecentFiles.h"
#include "text/RegionalSeparator.h"

namespace velmora::studio {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QTableView* TableView(QAbstractItemModel* model) {
  auto* view = new QTableView;
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
  view->setTabKeyNavigation(false);
  return view;
}

// The rows of `view` as shown (sorted), its header first.
std::vector<std::vector<std::string>> ShownRows(const QTableView* view) {
  const QAbstractItemModel* model = view->model();
  std::vector<std::vector<std::string>> rows(1);
  for (int c = 0; c < model->columnCount(); ++c)
    rows[0].push_back(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  for (int r = 0; r < model->rowCount(); ++r) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < model->columnCount(); ++c)
      row.push_back(model->data(model->index(r, c), Qt::DisplayRole).toString().toStdString());
  }
  return rows;
}

}  // namespace

TStudioWindow::TStudioWindow(QWidget* parent) : QMainWindow(parent), settings_("velmora", "velmora-studio") {
  setWindowTitle("velmora-studio");
  setAcceptDrops(true);
  panel_ = new TOpenPanel;
  tabs_ = new QTabWidget;
  tabs_->addTab(panel_, "&1 Open");
  tabs_->addTab(BuildStudyPage(), "&2 Study");
  tabs_->setTabEnabled(1, false);
  setCentralWidget(tabs_);

  status_ = new QLabel("Open a file to begin.");
  progress_ = new QProgressBar;
  progress_->setRange(0, 0);
  progress_->setMaximumWidth(160);
  progress_->setVisible(false);
  cancel_ = new QPushButton("Cancel");
  cancel_->setEnabled(false);
  cancel_->setVisible(false);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(cancel_);
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, [this] {
    if (Busy()) Cancel();
  });
  QObject::connect(panel_->RunButton(), &QPushButton::clicked, this, [this] { Run(); });
  QObject::connect(panel_->OpenButton(), &QPushButton::clicked, this, [this] { OpenDialog(); });
  BuildMenus();
  resize(1100, 760);
}

TStudioWindow::~TStudioWindow() {
  // The views let go of the run before it goes.
  study_model_->SetStudy(nullptr, '.');
  report_model_->SetCell(nullptr, '.');
  comparison_model_->SetSet(nullptr, std::nullopt, 0.95, '.');
}

QWidget* TStudioWindow::BuildStudyPage() {
  study_model_ = new TStudyTableModel(this);
  study_sorted_ = new QSortFilterProxyModel(this);
  study_sorted_->setSourceModel(study_model_);
  study_sorted_->setSortRole(TStudyTableModel::kValueRole);
  study_view_ = TableView(study_sorted_);
  study_view_->setSortingEnabled(true);
  study_view_->sortByColumn(-1, Qt::AscendingOrder);
  study_view_->horizontalHeader()->setSortIndicatorShown(true);
  QObject::connect(study_view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) {
                     SelectCell(current.isValid() ? study_sorted_->mapToSource(current).row() : -1);
                   });

  report_model_ = new TCellReportModel(this);
  report_view_ = TableView(report_model_);
  comparison_model_ = new TComparisonModel(this);
  comparison_view_ = TableView(comparison_model_);
  comparison_why_ = new QLabel;
  comparison_why_->setWordWrap(true);
  auto* comparison = new QWidget;
  auto* comparison_layout = new QVBoxLayout(comparison);
  comparison_layout->addWidget(comparison_why_);
  comparison_layout->addWidget(comparison_view_, 1);

  figure_kind_ = new QComboBox;
  figure_kind_->addItem("Parity: calc against expr", static_cast<int>(TFigureKind::Parity));
  figure_kind_->addItem("Residuals: calc \u2212 expr against calc", static_cast<int>(TFigureKind::Residuals));
  figure_kind_->addItem("Bland\u2013Altman: difference against mean", static_cast<int>(TFigureKind::BlandAltman));
  auto* kind_label = new QLabel("&Kind:");
  kind_label->setBuddy(figure_kind_);
  figure_view_ = new TSvgView;
  figure_problem_ = new QLabel;
  figure_problem_->setWordWrap(true);
  auto* figure = new QWidget;
  auto* figure_layout = new QVBoxLayout(figure);
  auto* kind_row = new QHBoxLayout;
  kind_row->addWidget(kind_label);
  kind_row->addWidget(figure_kind_);
  kind_row->addStretch(1);
  figure_layout->addLayout(kind_row);
  figure_layout->addWidget(figure_problem_);
  figure_layout->addWidget(figure_view_, 1);
  QObject::connect(figure_kind_, &QComboBox::currentIndexChanged, this, [this] { RenderFigure(); });
  // A resized view draws the figure anew once the size settles.
  redraw_.setSingleShot(true);
  redraw_.setInterval(150);
  QObject::connect(&redraw_, &QTimer::timeout, this, [this] { RedrawFigure(); });
  figure_view_->on_resize = [this] { redraw_.start(); };

  // The report beside the figure and the comparison.
  details_ = new QTabWidget;
  details_->addTab(figure, "Fi&gure");
  details_->addTab(comparison, "&Comparison");
  auto* report_box = new QWidget;
  auto* report_layout = new QVBoxLayout(report_box);
  report_layout->setContentsMargins(0, 0, 0, 0);
  auto* report_label = new QLabel("&Report of the selected cell:");
  report_label->setBuddy(report_view_);
  report_layout->addWidget(report_label);
  report_layout->addWidget(report_view_, 1);
  auto* cell_splitter = new QSplitter(Qt::Horizontal);
  cell_splitter->addWidget(report_box);
  cell_splitter->addWidget(details_);
  cell_splitter->setStretchFactor(0, 0);
  cell_splitter->setStretchFactor(1, 1);
  cell_splitter->setSizes({380, 720});
  study_splitter_ = new QSplitter(Qt::Vertical);
  study_splitter_->addWidget(study_view_);
  study_splitter_->addWidget(cell_splitter);
  study_splitter_->setStretchFactor(0, 0);
  study_splitter_->setStretchFactor(1, 1);
  return study_splitter_;
}

void TStudioWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open\u2026", QKeySequence::Open, this, [this] { OpenDialog(); });
  recent_ = file->addMenu("Open &Recent");
  FillRecentMenu();
  file->addSeparator();
  file->addAction("Export &Page\u2026", QKeySequence("Ctrl+Shift+P"), this, [this] {
    const QString target = AskTarget("Export the page", "Pages (*.html)", ".html");
    if (!target.isEmpty()) ExportPage(target);
  });
  file->addAction("Export &Figure\u2026", QKeySequence("Ctrl+Shift+F"), this, [this] {
    const QString target = AskTarget("Export the figure", "Figures (*.svg *.pdf *.png)", ".svg");
    if (!target.isEmpty()) ExportFigure(target);
  });
  file->addAction("Export &Long Table\u2026", QKeySequence("Ctrl+Shift+T"), this, [this] {
    const QString target = AskTarget("Export the long table", "CSV (*.csv)", ".csv");
    if (!target.isEmpty()) ExportLongTable(target);
  });
  file->addSeparator();
  file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addAction("&Copy Table", QKeySequence::Copy, this,
                  [this] { QApplication::clipboard()->setText(SelectedTableText()); });
}

void TStudioWindow::FillRecentMenu() {
  recent_->clear();
  const QStringList files = RecentFiles(settings_);
  recent_->setEnabled(!files.isEmpty());
  for (const QString& file : files) recent_->addAction(file, this, [this, file] { OpenFile(file); });
}

void TStudioWindow::OpenDialog() {
  const QString file = QFileDialog::getOpenFileName(this, "Open a table", QString(),
                                                    "Tables (*.csv *.tsv *.tab *.xlsx *.xlsm *.txt);;All files (*)");
  if (!file.isEmpty()) OpenFile(file);
}

void TStudioWindow::OpenFile(const QString& file) {
  TStudioChoice choice;
  choice.file = file.toStdString();
  Open(choice, false);
}

void TStudioWindow::Open(const TStudioChoice& choice, bool run) {
  if (std::optional<std::string> hint = UnreadWorkbookHint(choice.file)) {
    Problem(Text(choice.file + ": " + *hint));
    return;
  }
  panel_->ShowFile(choice);
  tabs_->setCurrentIndex(0);
  status_->setText("Check the columns, then Run.");
  if (run && (choice.ColumnsChosen() || choice.Format() == TInputFormat::Pairs)) Run();
}

void TStudioWindow::Run() {
  const TStudioChoice choice = panel_->Choice();
  if (choice.file.empty()) {
    OpenDialog();
    return;
  }
  const char separator = RegionalDecimalSeparator();
  SetBusy(true, "Reading " + Text(choice.file) + (choice.intervals ? " and resampling\u2026" : "\u2026"));
  runs_.Start<std::shared_ptr<const TStudioRun>>(
      [choice, separator] { return std::make_shared<const TStudioRun>(RunStudio(choice, separator)); },
      [this](std::shared_ptr<const TStudioRun>& run) {
        SetBusy(false, "");
        if (run->problem) {
          status_->setText("The run stopped.");
          Problem(Text(run->choice.file + ": " + *run->problem));
          return;
        }
        RememberFile(settings_, Text(run->choice.file));
        FillRecentMenu();
        ShowRun(run);
      });
}

void TStudioWindow::Cancel() {
  runs_.Cancel();
  figures_.Cancel();
  exports_.Cancel();
  SetBusy(false, "Cancelled.");
}

void TStudioWindow::SetBusy(bool busy, const QString& what) {
  progress_->setVisible(busy);
  cancel_->setVisible(busy);
  cancel_->setEnabled(busy);
  panel_->RunButton()->setEnabled(!busy);
  if (!what.isEmpty()) status_->setText(what);
}

void TStudioWindow::ShowRun(std::shared_ptr<const TStudioRun> run) {
  selected_ = -1;
  report_model_->SetCell(nullptr, run->separator);
  comparison_model_->SetSet(nullptr, std::nullopt, 0.95, run->separator);
  figure_svg_.clear();
  figure_view_->SetImage({});
  study_model_->SetStudy(&*run->study, run->separator);
  run_ = std::move(run);
  study_view_->resizeColumnsToContents();
  tabs_->setTabEnabled(1, true);
  tabs_->setCurrentIndex(1);
  FitStudyTable();
  std::size_t notes = run_->study->notes.size();
  status_->setText(Text(run_->choice.file) + ": " + QString::number(run_->study->cells.size()) + " cells" +
                   (notes ? ", " + QString::number(notes) + " notes: " + Text(run_->study->notes.front()) : ""));
  // The first test cell is selected, else the first cell.
  int first = 0;
  for (int row = 0; row < study_model_->rowCount(); ++row) {
    if (study_model_->Cell(row)->role == TSetRole::Test) {
      first = row;
      break;
    }
  }
  if (study_model_->rowCount() > 0) {
    study_view_->setCurrentIndex(study_sorted_->mapFromSource(study_model_->index(first, 0)));
    study_view_->setFocus();
  }
}

void TStudioWindow::FitStudyTable() {
  // The table as tall as its rows (up to half the page), the rest for the details.
  const int rows = study_model_->rowCount();
  const int wanted = study_view_->horizontalHeader()->height() +
                     rows * study_view_->verticalHeader()->defaultSectionSize() + 2 * study_view_->frameWidth() +
                     study_view_->horizontalScrollBar()->sizeHint().height();
  const int total = study_splitter_->height();
  const int top = std::min(wanted, total / 2);
  study_splitter_->setSizes({top, total - top});
}

void TStudioWindow::SelectCell(int row) {
  const TStudyCell* cell = study_model_->Cell(row);
  if (!run_ || !cell || row == selected_) return;
  selected_ = row;
  report_model_->SetCell(cell, run_->separator);
  report_view_->resizeColumnsToContents();
  comparison_model_->SetSet(&*run_->study, cell->set, run_->choice.level.value_or(0.95), run_->separator);
  comparison_view_->resizeColumnsToContents();
  comparison_why_->setText(!run_->choice.intervals    ? "The comparison of the models needs bootstrap intervals: "
                                                        "check them in the open panel and Run again."
                           : comparison_model_->Why() ? Text(*comparison_model_->Why())
                           : comparison_model_->rowCount() == 0
                               ? "One model: nothing to compare."
                               : "Each model against the first on " + Text(cell->set.value_or("all rows")) + ".");
  RenderFigure();
}

TFigureChoice TStudioWindow::FigureChoice() const {
  TFigureChoice choice;
  choice.kind = static_cast<TFigureKind>(figure_kind_->currentData().toInt());
  if (const TStudyCell* cell = study_model_->Cell(selected_)) choice.set = cell->set;
  return choice;
}

void TStudioWindow::RenderFigure() {
  if (!run_ || selected_ < 0) return;
  figures_.Cancel();
  const std::shared_ptr<const TStudioRun> run = run_;
  const TFigureChoice choice = FigureChoice();
  const QSize size = figure_view_->PixelSize();
  figure_problem_->setText("Drawing\u2026");
  figure_problem_->setVisible(true);
  // The figure library writes the SVG and Qt SVG draws it, both on the
  // figure's thread: a figure of many points is slow to parse and draw.
  figures_.Start<TShownFigure>(
      [run, choice, size] {
        TShownFigure shown{FigureOf(*run, choice, TFigureFormat::Svg), {}, {}};
        shown.svg = QByteArray::fromStdString(shown.figure.bytes);
        shown.image = RenderSvg(shown.svg, size);
        return shown;
      },
      [this](TShownFigure& shown) {
        figure_problem_->setText(shown.figure.problem ? Text(*shown.figure.problem) : QString());
        figure_problem_->setVisible(shown.figure.problem.has_value());
        figure_svg_ = shown.svg;
        figure_view_->SetImage(shown.image);
      });
}

void TStudioWindow::RedrawFigure() {
  if (figure_svg_.isEmpty()) return;
  const QByteArray svg = figure_svg_;
  const QSize size = figure_view_->PixelSize();
  figures_.Start<QImage>([svg, size] { return RenderSvg(svg, size); },
                         [this](QImage& image) { figure_view_->SetImage(image); });
}

void TStudioWindow::Problem(const QString& text) { QMessageBox::warning(this, "velmora-studio", text); }

QString TStudioWindow::AskTarget(const QString& title, const QString& filter, const QString& suffix) {
  if (!run_) {
    Problem("Run a study first: there is nothing to export yet.");
    return {};
  }
  QFileDialog dialog(this, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix.mid(1));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TStudioWindow::Export(const QString& target, std::function<TExport()> make) {
  SetBusy(true, "Writing " + target + "\u2026");
  const std::shared_ptr<const TStudioRun> run = run_;
  exports_.Start<TExport>(std::move(make), [this, run, target](TExport& made) {
    SetBusy(false, "");
    std::optional<std::string> problem = made.problem;
    if (!problem) problem = WriteExport(*run, target.toStdString(), made.bytes);
    if (problem) {
      status_->setText("Nothing written.");
      Problem(made.problem ? target + ": " + Text(*problem) : Text(*problem));
      return;
    }
    status_->setText("Wrote " + target + ".");
  });
}

void TStudioWindow::ExportPage(const QString& target) {
  if (!run_) return;
  const std::shared_ptr<const TStudioRun> run = run_;
  Export(target, [run, name = target.toStdString()] { return PageOf(*run, name); });
}

void TStudioWindow::ExportFigure(const QString& target) {
  if (!run_) return;
  const std::optional<TFigureFormat> format = FigureFormatOf(target.toStdString());
  if (!format) {
    Problem(target + ": a figure's name ends in .svg, .pdf or .png");
    return;
  }
  const std::shared_ptr<const TStudioRun> run = run_;
  Export(target, [run, choice = FigureChoice(), format] { return FigureOf(*run, choice, *format); });
}

void TStudioWindow::ExportLongTable(const QString& target) {
  if (!run_) return;
  const std::shared_ptr<const TStudioRun> run = run_;
  Export(target, [run] { return LongTableOf(*run); });
}

QString TStudioWindow::SelectedTableText() const {
  const QTableView* view = study_view_;
  for (const QTableView* candidate : {report_view_, comparison_view_}) {
    if (candidate->hasFocus()) view = candidate;
  }
  return Text(TabSeparated(ShownRows(view)));
}

void TStudioWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile()) event->acceptProposedAction();
}

void TStudioWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  OpenFile(urls.front().toLocalFile());
}

}  // namespace velmora::studio
