#pragma once
// A picture file of any kind this program shows, told by its content, never by its name. PNG,
// JPEG and GIF files are read by this program's own readers, which read a file only as far as its
// picture takes. BMP, PBM, PGM, PPM, XBM and XPM files are read by Qt's readers, whose work is
// bounded by the file's bytes and its picture's pixels. Any other file is no picture: ICO and CUR
// files among them, whose Qt reader hands a PNG picture inside to Qt's PNG reader, which inflates
// whatever the picture carries besides.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace image {

// The size of the picture the file holds; none when it is no picture this program shows.
std::optional<QSize> PictureSize(const QByteArray& file);

// The picture of a file whose picture is of the given size; a null image when it is not such a
// picture or cannot be read.
QImage DecodePicture(const QByteArray& file, QSize size);

}  // namespace image
