/*
 * Supplies the current local date and time through an interface that other clocks can implement.
 */
#pragma once

#include <QDateTime>

namespace yz {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace yz
