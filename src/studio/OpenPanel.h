#pragma once
// The open panel: the chosen file, its sheet, a preview of its first rows,
// and the columns in drop-downs, filled from the command line or with the
// guesses a user would expect, shown for the user to change before the run.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "StudioOptions.h"
#include "TablePreview.h"

namespace velmora::studio {

class TOpenPanel : public QWidget {
 public:
  explicit TOpenPanel(QWidget* parent = nullptr);

  // Shows `given.file`: its preview and the columns `given` names, the
  // guesses where it names none.
  void ShowFile(const TStudioChoice& given);
  // The choice as the panel shows it now.
  TStudioChoice Choice() const;

  QComboBox* Expr() const { return expr_; }
  QLineEdit* Models() const { return models_; }
  QComboBox* Set() const { return set_; }
  QComboBox* Id() const { return id_; }
  QComboBox* Sheet() const { return sheet_; }
  QTableWidget* Preview() const { return preview_; }
  QPushButton* RunButton() const { return run_; }
  QPushButton* OpenButton() const { return open_; }
  QLabel* Note() const { return note_; }

 private:
  void FillPreview(const TPreview& preview);
  void FillColumns(const TPreview& preview, const TStudioChoice& given);
  void Reload();

  TStudioChoice given_;  // as given, for what the panel leaves unchanged
  QString given_models_;
  QLabel* file_;
  QPushButton* open_;
  QComboBox* sheet_;
  QLabel* sheet_label_;
  QComboBox* expr_;
  QLineEdit* models_;
  QComboBox* set_;
  QComboBox* id_;
  QCheckBox* intervals_;
  QLabel* note_;
  QPushButton* run_;
  QTableWidget* preview_;
};

// The drop-down's entry for no column.
inline constexpr const char* kNoColumnEntry = "(none)";

}  // namespace velmora::studio
