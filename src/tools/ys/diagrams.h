#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace yz::ys {

// Small pictures for the sample bank, drawn here rather than shipped, so every picture in
// the bank is made by the project. Returns PNG bytes, or nothing for an unknown name.
QByteArray drawDiagram(const QString &name);
QStringList diagramNames();

} // namespace yz::ys
