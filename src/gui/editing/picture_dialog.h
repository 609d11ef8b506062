#pragma once

#include "core/platform/dialogs.h"

namespace yz {

// The open-file dialog for a question's picture (通用对话框3 of the main window, 通用对话框1
// of the entry window): JPEG, GIF and BMP files, "jpg" by default.
FileDialogRequest pictureFileRequest();

} // namespace yz
