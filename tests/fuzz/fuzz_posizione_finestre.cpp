// Fuzz target: a window's position file ("<name>.pos") read and placed on the screen. The
// first byte picks the placement mode, the main window's own load and the screen; the file
// read, written and read again gives the same values.

#include "base/impostazioni.h"
#include "fuzz_support.h"
#include "shell/posizione_finestre.h"

#include <QFileInfo>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const shell::AmbienteSchermo schermi[] = {
    {QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080), QSize(1920, 1080),
     QRect(100, 50, 1600, 900)},
    {QRect(0, 0, 800, 570), QRect(-1280, 0, 2080, 1024), QSize(800, 600),
     QRect(-20, -20, 600, 400)},
    {QRect(0, 30, 3840, 2130), QRect(0, 0, 7680, 2160), QSize(3840, 2160),
     QRect(5000, 3000, 1024, 768)},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const int modo = data[0] % 8 - 1;
    const bool principale = (data[0] / 8) % 2 != 0;
    const shell::AmbienteSchermo& schermo = schermi[(data[0] / 16) % std::size(schermi)];
    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);
    const QString percorso = shell::NomeFilePosForm(u"Fuzz"_s);
    fuzzsupport::writeFile(QFileInfo(percorso).fileName(), bytes);

    const shell::FilePosizione letto = shell::leggiFilePosizione(percorso);
    if (!letto.aperto)
        std::abort();
    base::impostazioni().AperturaFinestre = modo;
    shell::statoFinestre().CaricaPosPrincipaleOk = principale;
    int larghezza = 0;
    int altezza = 0;
    int alto = 0;
    int sinistra = 0;
    if (!shell::CaricaPosForm(u"Fuzz"_s, schermo, larghezza, altezza, alto, sinistra))
        std::abort();
    (void)shell::AdattaAFinestraPrincipale(letto.geometria, true, modo, false, schermo);

    if (!shell::scriviFilePosizione(percorso, letto.geometria))
        std::abort();
    const shell::FilePosizione riletto = shell::leggiFilePosizione(percorso);
    if (!riletto.aperto || riletto.geometria != letto.geometria)
        std::abort();

    // A moved window is saved and its new place read back.
    const shell::GeometriaForm spostata{larghezza, altezza, alto, sinistra};
    shell::SalvaPosForm(u"Fuzz"_s, larghezza, altezza, alto, sinistra, 1000, 700, alto ^ 1,
                        sinistra, 1.0, 1.0);
    if (shell::leggiFilePosizione(percorso).geometria != spostata)
        std::abort();
    return 0;
}
