#include "Application.h"
#include "Unit1.h"
#include "window/WindowOps.h"

int main(int argc, char** argv) {
  velmora::TApplication application(argc, argv);
  velmora::TForm1 form;
  velmora::SetWindow(form);
  form.show();
  form.activateWindow();
  application.exec();
  return 0;
}
