#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The results chart's SVG (report/resultschart) painted as a picture with QPainter, so that the
// runner draws its PNG chart without an SVG renderer (Qt's SVG module is not there on every
// system). It paints the elements that chart is made of: rectangles, lines, paths of straight
// moves (M, L, H and V) and texts with their anchor, colour and size.
struct ChartPicture
{
    QImage image;
    QStringList unpainted; // elements and path commands it met but does not paint
};

ChartPicture paintChartSvg(const QString &svg);
// The picture as PNG data.
QByteArray chartPng(const QString &svg);
