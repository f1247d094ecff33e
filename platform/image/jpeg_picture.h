#pragma once
// JPEG pictures, read with libjpeg directly. A progressive file holds its picture in scans, each of
// which goes over every block of the picture, however few bytes it takes: a file of a few
// kilobytes can hold thousands. A picture of more scans than a JPEG encoder makes is refused, so
// that a picture costs no more than a few passes over its pixels.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace image {

// Progressive encoders make about ten scans, a few dozen at the most.
constexpr int kMostJpegScans = 100;

// The picture size a JPEG file's header gives, its markers read up to the first scan; none when
// the bytes are not such a file, or its picture is neither grey, colour nor CMYK.
std::optional<QSize> JpegSize(const QByteArray& jpeg);

// The picture of a JPEG file of the given size, with the pixels Qt's own reader gives: grey
// (Format_Grayscale8), RGB (Format_RGB888), or CMYK taken to RGB as Qt takes it (Format_RGB32).
// Reading stops at the picture's last row. A null image when the file is not a picture of that
// size, is damaged past reading, or has more than kMostJpegScans scans.
QImage DecodeJpeg(const QByteArray& jpeg, QSize size);

}  // namespace image
