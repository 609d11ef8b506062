#pragma once

#include <QString>
#include <functional>

namespace yz {

// Reads `text` aloud through the speech script `scriptName` of that use ("n.vbs", "a.vbs" ...).
// The areas that speak are handed this operation; the speech output itself lives apart.
using SpeakText = std::function<void(const QString &text, const QString &scriptName)>;

} // namespace yz
