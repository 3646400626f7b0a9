#pragma once
// velmora-studio's main window: the open panel, then the study table with
// the selected cell's report, comparison and figure; the run and the
// figures off the interface thread with a progress bar and Cancel; the
// exports and the clipboard.

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <memory>
#include <optional>

#include "BackgroundWork.h"
#include "CellReportModel.h"
#include "ComparisonModel.h"
#include "OpenPanel.h"
#include "StudioExports.h"
#include "StudioRun.h"
#include "StudyTableModel.h"
#include "SvgView.h"

namespace velmora::studio {

// A figure as the view shows it: the figure library's SVG (or why there is
// none) and Qt SVG's drawing of it.
struct TShownFigure {
  TExport figure;
  QByteArray svg;
  QImage image;
};

class TStudioWindow : public QMainWindow {
 public:
  explicit TStudioWindow(QWidget* parent = nullptr);
  ~TStudioWindow() override;

  // Opens `choice.file` in the open panel; runs at once when `run` and the
  // choice names its columns (or the file is a pairs file).
  void Open(const TStudioChoice& choice, bool run);
  // Runs the panel's choice.
  void Run();
  // Drops the run under way; the window shows what it showed before.
  void Cancel();

  // The views and their models, for the tests and screenshots.
  TOpenPanel* Panel() const { return panel_; }
  QTabWidget* Tabs() const { return tabs_; }
  QTabWidget* Details() const { return details_; }
  QTableView* StudyView() const { return study_view_; }
  TStudyTableModel* StudyModel() const { return study_model_; }
  TCellReportModel* ReportModel() const { return report_model_; }
  TComparisonModel* Comparison() const { return comparison_model_; }
  TSvgView* Figure() const { return figure_view_; }
  QComboBox* FigureKind() const { return figure_kind_; }
  bool Busy() const { return runs_.Busy() || figures_.Busy(); }
  const TStudioRun* CurrentRun() const { return run_.get(); }
  // The figure's choice for the selected cell.
  TFigureChoice FigureChoice() const;

  // The exports to a named file, as the menu's do after their dialog.
  void ExportPage(const QString& target);
  void ExportFigure(const QString& target);
  void ExportLongTable(const QString& target);
  // The focused table (else the study table) as tab-separated text.
  QString SelectedTableText() const;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  QWidget* BuildStudyPage();
  void FillRecentMenu();
  void OpenDialog();
  void OpenFile(const QString& file);
  void SetBusy(bool busy, const QString& what);
  void ShowRun(std::shared_ptr<const TStudioRun> run);
  void FitStudyTable();
  void SelectCell(int row);
  // Writes the selected cell's figure and draws it, off the interface thread.
  void RenderFigure();
  // Draws the figure's SVG anew at the view's size.
  void RedrawFigure();
  void Problem(const QString& text);
  void Export(const QString& target, std::function<TExport()> make);
  QString AskTarget(const QString& title, const QString& filter, const QString& suffix);

  QSettings settings_;
  TBackground runs_{this}, figures_{this}, exports_{this};
  std::shared_ptr<const TStudioRun> run_;
  TOpenPanel* panel_;
  QTabWidget* tabs_;
  QTabWidget* details_;
  QSplitter* study_splitter_;
  QTableView* study_view_;
  TStudyTableModel* study_model_;
  QSortFilterProxyModel* study_sorted_;
  QTableView* report_view_;
  TCellReportModel* report_model_;
  QTableView* comparison_view_;
  TComparisonModel* comparison_model_;
  QLabel* comparison_why_;
  QComboBox* figure_kind_;
  QByteArray figure_svg_;  // as the figure library wrote it, for a redraw
  QTimer redraw_;
  TSvgView* figure_view_;
  QLabel* figure_problem_;
  QLabel* status_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QMenu* recent_;
  int selected_ = -1;
};

}  // namespace velmora::studio
