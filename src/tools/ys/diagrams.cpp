/*
 * Draws a fixed set of small pictures with QPainter and returns them as PNG bytes by name. A
 * static map ties each name to a drawing function; diagramNames lists its keys, while drawDiagram
 * looks one up, prepares a white canvas with a default pen, runs the function and encodes the
 * result. The drawing functions place everything by absolute pixel coordinates and change pen and
 * brush as they go, so the order of their calls decides both colours and overlaps.
 */
#include "tools/ys/diagrams.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace yz::ys {

namespace {

// The drawing functions hard-code their coordinates for this size: a smaller canvas would clip
// them, a larger one would leave them in the upper left.
constexpr int Width = 240;
constexpr int Height = 180;

const QColor Ink(40, 40, 60);
const QColor Accent(200, 60, 50);
const QColor Soft(70, 130, 200);

void rightTriangle(QPainter &p)
{
    const QPolygonF triangle{QPointF(40, 150), QPointF(200, 150), QPointF(40, 30)};
    p.setBrush(QColor(230, 240, 255));
    p.drawPolygon(triangle);
    p.setBrush(Qt::NoBrush);
    // Spans (40, 134) to (56, 150), so its lower left corner is the triangle's own; y grows
    // downwards.
    p.drawRect(QRectF(40, 134, 16, 16)); // the right angle
}

void circle(QPainter &p)
{
    p.setBrush(QColor(255, 245, 220));
    p.drawEllipse(QPointF(120, 90), 70, 70);
    // Set only after the disc, so its outline keeps the default pen.
    p.setPen(QPen(Accent, 2));
    p.drawLine(QPointF(120, 90), QPointF(190, 90)); // radius
    p.setBrush(Accent);
    p.drawEllipse(QPointF(120, 90), 3, 3);
}

void parabola(QPainter &p)
{
    p.drawLine(20, 150, 220, 150);
    p.drawLine(120, 170, 120, 10);
    QPainterPath curve;
    for (int i = 0; i <= 100; ++i) {
        // Maps i = 0..100 to x = -2..2. For i = 75, x is 1 and the point is (165, 118); the ends
        // reach y = 22.
        const double x = -2.0 + 4.0 * i / 100.0;
        const QPointF point(120 + x * 45, 150 - x * x * 32);
        // The first point must be a moveTo, or the path would start with a line from (0, 0).
        i == 0 ? curve.moveTo(point) : curve.lineTo(point);
    }
    p.setPen(QPen(Soft, 3));
    p.drawPath(curve);
}

void sineWave(QPainter &p)
{
    p.drawLine(10, 90, 230, 90);
    QPainterPath wave;
    for (int i = 0; i <= 200; ++i) {
        // One period takes 100 pixels, so the loop draws two. At i = 25 the sine is 1 and y is 30,
        // a crest.
        const QPointF point(20 + i, 90 - 60 * qSin(i * 2 * M_PI / 100.0));
        i == 0 ? wave.moveTo(point) : wave.lineTo(point);
    }
    p.setPen(QPen(Accent, 3));
    p.drawPath(wave);
}

void seriesCircuit(QPainter &p)
{
    p.drawRect(40, 40, 160, 100);
    // battery on the left side: a long and a short plate
    p.setPen(QPen(Qt::white, 5));
    // The thick white line wipes out the wire from y = 80 to 100, leaving the gap that the plates
    // are drawn into.
    p.drawLine(40, 80, 40, 100);
    p.setPen(QPen(Ink, 3));
    p.drawLine(28, 82, 52, 82);
    p.drawLine(33, 98, 47, 98);
    // resistor on top, lamp on the right
    p.setBrush(Qt::white);
    // The white fill hides the wire at y = 40 behind the box, so the wire has to be drawn first.
    p.drawRect(95, 32, 50, 16);
    p.drawEllipse(QPointF(200, 90), 15, 15);
    p.drawLine(QPointF(190, 80), QPointF(210, 100));
    p.drawLine(QPointF(190, 100), QPointF(210, 80));
}

void waterMolecule(QPainter &p)
{
    const QPointF oxygen(120, 80);
    const QPointF h1(65, 125);
    const QPointF h2(175, 125);
    p.setPen(QPen(Ink, 4));
    // The bonds run from centre to centre; the atoms drawn afterwards cover their ends.
    p.drawLine(oxygen, h1);
    p.drawLine(oxygen, h2);
    p.setPen(QPen(Ink, 2));
    p.setBrush(Accent);
    p.drawEllipse(oxygen, 32, 32);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(h1, 20, 20);
    p.drawEllipse(h2, 20, 20);
}

void barChart(QPainter &p)
{
    p.drawLine(30, 160, 220, 160);
    p.drawLine(30, 160, 30, 15);
    const int heights[] = {60, 110, 85, 135, 40};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? Soft : Accent);
        // Subtracting the height puts every bar's foot on the axis at y = 160: i = 1 gives x = 80,
        // top 50, height 110.
        p.drawRect(45 + i * 35, 160 - heights[i], 24, heights[i]);
    }
}

void cube(QPainter &p)
{
    const QPolygonF front{QPointF(50, 70), QPointF(150, 70), QPointF(150, 160), QPointF(50, 160)};
    // The back edge is the front's top edge moved by (40, -40), and the faces share corners so
    // that they meet without gaps.
    const QPolygonF top{QPointF(50, 70), QPointF(90, 30), QPointF(190, 30), QPointF(150, 70)};
    const QPolygonF side{QPointF(150, 70), QPointF(190, 30), QPointF(190, 120), QPointF(150, 160)};
    p.setBrush(QColor(220, 235, 250));
    p.drawPolygon(front);
    p.setBrush(QColor(190, 215, 245));
    p.drawPolygon(top);
    p.setBrush(QColor(160, 195, 235));
    p.drawPolygon(side);
}

void lever(QPainter &p)
{
    p.setBrush(QColor(120, 120, 120));
    p.drawPolygon(QPolygonF{QPointF(110, 120), QPointF(95, 150), QPointF(125, 150)}); // fulcrum
    p.setPen(QPen(Ink, 5));
    // At x = 110 the beam is at y = 119.5, just on the fulcrum's tip at 120; moving either one
    // means moving both.
    p.drawLine(20, 115, 220, 125);
    p.setPen(QPen(Ink, 2));
    p.setBrush(Accent);
    p.drawRect(25, 85, 30, 28);
    p.setPen(QPen(Soft, 3));
    p.drawLine(205, 70, 205, 115);
    p.drawLine(198, 105, 205, 117);
    p.drawLine(212, 105, 205, 117);
}

void compass(QPainter &p)
{
    p.drawEllipse(QPointF(120, 90), 75, 75);
    p.setBrush(Accent);
    p.drawPolygon(QPolygonF{QPointF(120, 25), QPointF(110, 90), QPointF(130, 90)});
    p.setBrush(Soft);
    p.drawPolygon(QPolygonF{QPointF(120, 155), QPointF(110, 90), QPointF(130, 90)});
}

using Painter = std::function<void(QPainter &)>;

const std::map<QString, Painter> &painters()
{
    // Built on the first call and then shared. The map sorts by key, so diagramNames gives
    // alphabetical order, whatever the order here.
    static const std::map<QString, Painter> all{
        {QStringLiteral("right-triangle"), rightTriangle},
        {QStringLiteral("circle"), circle},
        {QStringLiteral("parabola"), parabola},
        {QStringLiteral("sine-wave"), sineWave},
        {QStringLiteral("series-circuit"), seriesCircuit},
        {QStringLiteral("water-molecule"), waterMolecule},
        {QStringLiteral("bar-chart"), barChart},
        {QStringLiteral("cube"), cube},
        {QStringLiteral("lever"), lever},
        {QStringLiteral("compass"), compass},
    };
    return all;
}

} // namespace

QStringList diagramNames()
{
    QStringList names;
    for (const auto &entry : painters())
        names << entry.first;
    return names;
}

QByteArray drawDiagram(const QString &name)
{
    const auto found = painters().find(name);
    if (found == painters().end())
        return {};
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved, so no drawing is still
        // pending.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Together with QPainter's default empty brush this is the starting state the functions
        // count on; compass, for one, draws its ring without setting either.
        painter.setPen(QPen(Ink, 2));
        found->second(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace yz::ys
