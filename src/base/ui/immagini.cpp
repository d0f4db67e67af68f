/*
 * Converts a JPEG or PNG picture into a bitmap file and reports the primary screen's width capped
 * at 1024. Any other file name is passed back as it is. Load and save failures become failure
 * results that carry the path involved.
 */
#include "base/ui/immagini.h"

#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/paths.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace base {

platform::Result ImmagineComeBmp(const QString& file, QString& bmp)
{
    // The extension is compared against upper-case names, so "photo.png" and "PHOTO.PNG" both
    // count as pictures.
    const QString estensione = Maiuscolo(EstensioneFile(file));
    if (estensione != u"JPG"_s && estensione != u"JPEG"_s && estensione != u"PNG"_s) {
        bmp = file;
        return platform::Result::success();
    }
    QImage immagine;
    if (!immagine.load(platform::findExistingPath(file)))
        return platform::Result::failure(u"Immagine non leggibile"_s, file);
    // Every conversion writes to this same temporary name, so the caller must use the bitmap
    // before the next call overwrites it.
    const QString destinazione = PercorsoTmp(u"Tmp.bmp"_s);
    if (!immagine.save(destinazione, "BMP"))
        return platform::Result::failure(u"Impossibile scrivere l'immagine"_s, destinazione);
    bmp = destinazione;
    return platform::Result::success();
}

int LarghezzaSchermo1024()
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (schermo == nullptr)
        return 1024;
    // A 1920-pixel-wide screen gives 1024, and an 800-pixel one gives 800.
    return std::min(schermo->geometry().width(), 1024);
}

}  // namespace base
