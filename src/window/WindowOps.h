#pragma once
// The operations through which the stages show text and draw. The Qt window
// and the tests' recorder implement them; which one the stages use is set
// once where the program starts, in the window's record.

#include <string>

#include "plot/Canvas.h"

namespace velmora {

enum class TResultField { Edit8, Edit10, Edit11, Edit12 };

class TWindowOps {
 public:
  virtual ~TWindowOps() = default;
  // The text of the file-name field, exactly as typed.
  virtual std::string FileNameText() = 0;
  virtual void SetCountText(const std::string& text) = 0;
  virtual void SetResultText(TResultField field, const std::string& text) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual TCanvas& Canvas() = 0;
  // A modal notice; returns when the user has closed it.
  virtual void ShowInfo(const std::string& text) = 0;
  // A modal error box with the text as given (see ErrorBoxText).
  virtual void ShowError(const std::string& text) = 0;
  // Ends the program; never returns to the caller.
  [[noreturn]] virtual void EndProgram() = 0;
};

void SetWindow(TWindowOps& window);
TWindowOps& Window();

}  // namespace velmora
