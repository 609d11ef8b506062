#pragma once

#include "core/platform/clipboard.h"

class QMimeData;

namespace yz {

// The system clipboard of the running application. What the program copies carries a mark of
// its own beside the text, so the clipboard lookup can tell it from what other programs copy.
class QtClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;

    // Whether the clipboard's content was put there by setText.
    static bool isOwnCopy(const QMimeData *data);
};

} // namespace yz
