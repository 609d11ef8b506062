#include "gui/editing/picture_dialog.h"

namespace yz {

FileDialogRequest pictureFileRequest()
{
    FileDialogRequest request;
    // The entry as the user reads it, followed by the patterns in the form the file dialog
    // takes them from (the entry itself opens with a full-width parenthesis).
    request.filter = QStringLiteral("图片文件（*.jpg,*.gif,*.bmp) (*.jpg *.gif *.bmp)");
    request.defaultSuffix = QStringLiteral("jpg");
    return request;
}

} // namespace yz
