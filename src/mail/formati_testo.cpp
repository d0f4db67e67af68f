/*
 * Gives the letters editor what depends only on content: the paste forms a clipboard's MIME data
 * allows and their translated names, a fixed table of sixteen colour names mapped to Qt's global
 * colours, and the picture file filter.
 */
#include "mail/formati_testo.h"

#include "base/traduzione.h"

#include <QMimeData>

using namespace Qt::StringLiterals;

namespace mail {

std::vector<FormatoIncolla> formatiIncolla(const QMimeData* dati)
{
    std::vector<FormatoIncolla> formati;
    if (!dati)
        return formati;
    // Each kind is checked on its own, so one clipboard can offer all three forms, always in the
    // order formatted, plain, picture.
    if (dati->hasHtml() || dati->hasFormat(u"text/rtf"_s))
        formati.push_back(FormatoIncolla::Formattato);
    if (dati->hasText())
        formati.push_back(FormatoIncolla::Semplice);
    if (dati->hasImage())
        formati.push_back(FormatoIncolla::Immagine);
    return formati;
}

QString nomeFormatoIncolla(FormatoIncolla formato)
{
    switch (formato) {
        case FormatoIncolla::Formattato:
            return base::TraduciFrase(u"Testo formattato"_s);
        case FormatoIncolla::Semplice:
            return base::TraduciFrase(u"Testo semplice"_s);
        case FormatoIncolla::Immagine:
            // Immagine leaves the switch and falls to the last return, so every value gets a name.
            break;
    }
    return base::TraduciFrase(u"Immagine"_s);
}

const std::array<ColoreTesto, 16>& coloriTesto()
{
    // The table is built once, on the first call, and the returned reference stays valid for the
    // whole run.
    static const std::array<ColoreTesto, 16> colori = {{
        {u"black", Qt::black},
        {u"maroon", Qt::darkRed},
        {u"green", Qt::darkGreen},
        {u"olive", Qt::darkYellow},
        {u"navy", Qt::darkBlue},
        {u"purple", Qt::darkMagenta},
        {u"teal", Qt::darkCyan},
        {u"gray", Qt::darkGray},
        {u"silver", Qt::lightGray},
        {u"red", Qt::red},
        {u"lime", Qt::green},
        {u"yellow", Qt::yellow},
        {u"blue", Qt::blue},
        {u"fuchsia", Qt::magenta},
        {u"aqua", Qt::cyan},
        {u"white", Qt::white},
    }};
    return colori;
}

QString filtroImmaginiTesto()
{
    // The filter is a string of "description|pattern" pairs joined by "|", with ";" between the
    // extensions of one pattern.
    return u"Immagini (*.bmp;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.wmf;*.emf;*.jpg;*.jpeg;"
           u"*.gif;*.png|Bitmap (*.bmp)|*.bmp|Metafile (*.wmf;*.emf)|*.wmf;*.emf|JPEG (*.jpg)|"
           u"*.jpg;*.jpeg|GIF (*.gif)|*.gif|PNG (*.png)|*.png"_s;
}

}  // namespace mail
