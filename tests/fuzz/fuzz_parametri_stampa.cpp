// Fuzz target: the table print's parameter file and its named configuration.

#include "base/percorsi_condivisi.h"
#include "fuzz_support.h"
#include "report/stampa_griglia.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const QString file = fuzzsupport::writeFile(u"Fuzz.Dst"_s, bytes);

    // A small grid with two filled rows, one of them holding an empty cell, gives the print
    // something to lay out.
    report::GrigliaTesti griglia(4, 3);
    griglia.setRow(0, {u"A"_s, u"B"_s, QString(), u"D"_s});
    griglia.setRow(1, {u"1"_s, u"x"_s, u"y"_s, u"z"_s});
    report::StatoStampaGriglia& stato = report::statoStampaGriglia();
    report::ArgomentiStampaGriglia argomenti;
    // The heading and note codes are both set to 3.
    argomenti.codiceIntestazione = 3;
    argomenti.codiceNote = 3;
    // The print state is prepared from the grid before the file is loaded, so the loaded settings
    // land on a prepared state.
    report::PreparaStampaGriglia(griglia, argomenti, stato);
    report::LoadDatiSt(file, stato.impostazioni, stato.chiamata, stato.finestra);
    // The window's columns are filled from the call's columns after loading, then the settings are
    // saved to a copy.
    report::RiempiColonneFinestra(stato.impostazioni, stato.chiamata.colonne, stato.finestra);
    (void)report::SaveDatiSt(fuzzsupport::folder() + u"Copia.Dst"_s, stato.impostazioni,
                             stato.finestra);

    // The same input is also read as a named print configuration and saved under another name.
    report::CaricaConfigurazioneStampa(file, stato.impostazioni, stato.finestra);
    (void)report::SalvaConfigurazioneStampa(fuzzsupport::folder() + u"Copia.~16"_s, stato.finestra);
    // Column 3 is moved to position 0, then row 2 is inserted and removed on the loaded state.
    report::SpostaColonnaLavoro(stato.finestra, 3, 0);
    (void)report::InserisciRigaLavoro(stato.finestra, stato.chiamata, 2);
    (void)report::CancellaRigaLavoro(stato.finestra, stato.chiamata, 2);
    return 0;
}
