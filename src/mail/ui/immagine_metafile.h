#pragma once

// Windows metafiles drawn into a picture: the letters editor keeps them as PNG.

#include "mail/metafile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace mail::ui {

/// The metafile drawn over white into a picture of the given size in pixels.
QImage DisegnaMetafile(const Metafile& mf, QSize pixel);

/// A WMF or EMF file as PNG bytes, drawn at twice the screen's resolution for the size shown
/// (in twips; when 0 the metafile's own size is taken and written back). Empty when the bytes
/// are no metafile that draws anything.
QByteArray PngDaMetafile(QByteArrayView dati, int& larghezzaTwip, int& altezzaTwip);

}  // namespace mail::ui
