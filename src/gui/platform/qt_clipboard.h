#pragma once

#include "core/platform/clipboard.h"

namespace yz {

// The system clipboard of the running application.
class QtClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
};

} // namespace yz
