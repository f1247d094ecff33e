#pragma once
// A review sheet of every picture and every sprite frame, read back from the data files and
// bitmaps as the game would find them.
#include <QImage>
#include <QString>

namespace battleart {

// `resourcesDir` holds data/<Name>.txt and bitmaps/<file>. Returns a null image on failure and
// puts the reason into `error`.
QImage RenderContactSheet(const QString& resourcesDir, QString* error);

}  // namespace battleart
