#include "ui/FrmHelp.h"

namespace zandrel::ui {

void FrmHelp::cmdOK_Click()
{
    forms_.frmZandrel().SetEnabled(true);
    forms_.frmHelp().Hide();
}

} // namespace zandrel::ui
