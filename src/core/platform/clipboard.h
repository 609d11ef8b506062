/*
 * Lets callers put text on a clipboard through an abstract interface.
 */
#pragma once

#include <QString>

namespace yz {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
};

} // namespace yz
