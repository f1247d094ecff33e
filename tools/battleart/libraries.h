#pragma once
// The painters of the nineteen graphics libraries.
#include <QImage>
#include <map>
#include <string>

namespace battleart {

// Paints every library in catalogue order and finishes it (colour key, no near-black pixels).
// Keyed by library name.
std::map<std::string, QImage> PaintAllLibraries();

// The painters, each drawing onto a transparent canvas of its library's size.
void PaintTanks(QImage& canvas);
void PaintTanks2(QImage& canvas);
void PaintBaseBuilder(QImage& canvas);
void PaintUnitBuilder(QImage& canvas);
void PaintBases(QImage& canvas);
void PaintPao(QImage& canvas);
void PaintSummerTerrain(QImage& canvas);
void PaintWaterOverlay(QImage& canvas);
void PaintScenery(QImage& canvas);
void PaintAmmunition(QImage& canvas);
void PaintExplosions(QImage& canvas);
void PaintFont(QImage& canvas);
void PaintMessageWindow(QImage& canvas);
void PaintLogos(QImage& canvas);
void PaintCursors(QImage& canvas);
void PaintBackground(QImage& canvas);
void PaintInterfacePics(QImage& canvas);
void PaintInterfaceObjs(QImage& canvas);
// Build buttons show shrunken copies of the finished object pictures.
void PaintBuildPics(QImage& canvas, const std::map<std::string, QImage>& finished);

// A framed build-button face with an object picture scaled into it.
void PaintBuildButton(QPainter& p, const QRect& cell, const QImage& source, const QRect& sourceRect);

}  // namespace battleart
