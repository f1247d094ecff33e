#pragma once
// PNG pictures (a character's frames, a help page's pictures): read with libpng's progressive
// reader, fed a piece at a time, so that reading stops as soon as what is wanted is in. Ancillary
// chunks (text, colour profiles and the like) are skipped unread: only the picture's header,
// palette, transparency and data are used. A picture therefore costs what it holds, whatever its
// file carries besides.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace image {

// The picture size a PNG file's header gives, its chunks up to the picture data read and checked;
// none when the bytes are not such a file.
std::optional<QSize> PngSize(const QByteArray& png);

// The picture of a PNG file of the given size, premultiplied ARGB. The picture data is inflated only
// as far as the picture's rows take; whatever follows them is ignored. A null image when the file
// is not a picture of that size, or its rows are damaged or end too soon.
QImage DecodePng(const QByteArray& png, QSize size);

}  // namespace image
