#pragma once
// GIF pictures: the first frame of a GIF file, read with giflib and put in place as Qt's own reader
// puts a first frame. The frame's data is decoded only as far as its rows take: compressed data
// can go on far past them, each code of it standing for thousands of pixels. The frames after the
// first are never read.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace image {

// The size of the picture a GIF file's first frame is shown in (the file's screen, or where the
// screen is given as empty, as far as the frame reaches); none when the bytes are not a GIF file
// with a frame.
std::optional<QSize> GifSize(const QByteArray& gif);

// The first frame of a GIF file whose picture is of the given size, with the pixels Qt's reader
// gives (Format_ARGB32 when the frame has a transparent colour, else Format_RGB32). A frame whose
// data ends early or is damaged shows the rows read before that. A null image when the file is not
// such a picture, or its frame is larger than the picture it is shown in.
QImage DecodeGif(const QByteArray& gif, QSize size);

}  // namespace image
