/*
 * Maps an information topic number to its rich-text help file in the Help_p folder, and steps the
 * zoom of the window that shows that file.
 */
#include "base/informazioni.h"

#include "base/nomi_file.h"

using namespace Qt::StringLiterals;

namespace base {

namespace {

// The program's prefix in the suite's shared help files.
const QString kPrefissoProgramma = u"K_"_s;

}  // namespace

QString NomeFileInformazioni(int topic)
{
    QString nome;
    switch (topic) {
        case 3:
            nome = u"Info"_s + kPrefissoProgramma + u"Asst.rtf"_s;
            break;
        case 7:
            nome = u"InfoDisinstallaSoftware.rtf"_s;
            break;
        case 8:
            nome = u"Info"_s + kPrefissoProgramma + u"Portable.rtf"_s;
            break;
        default:
            return {};
    }
    // Topics 3 and 8 put the program prefix inside the name, so topic 3 resolves
    // Help_p/InfoK_Asst.rtf through PercorsoAltri.
    return PercorsoAltri(u"Help_p/"_s + nome);
}

int zoomInPercent(int zoom)
{
    return zoom + 20;
}

int zoomOutPercent(int zoom)
{
    // Zoom out stops at its floor: 60 goes to 40, but 40 stays 40 and so does 30.
    return zoom > 40 ? zoom - 20 : zoom;
}

}  // namespace base
