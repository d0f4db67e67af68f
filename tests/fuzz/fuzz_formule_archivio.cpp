// Fuzz target: formulas and field keys over a record, text transformations, and the
// automatic-code counter files.

#include "archive/calcolati.h"
#include "archive/codici_automatici.h"
#include "archive/macro.h"
#include "archive/trasformazioni.h"
#include "base/impostazioni.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // The first line is the formula, decoded as CP1252; whatever follows the first LF is the
    // record text, which is empty when there is no LF.
    const qsizetype a_capo = bytes.indexOf('\n');
    const QString formula = platform::decodeCp1252(a_capo < 0 ? bytes : bytes.left(a_capo));
    const QByteArray testo = a_capo < 0 ? QByteArray() : bytes.mid(a_capo + 1);

    archive::RecArchivio arc;
    archive::AzzeraTabellaCampi(arc.DatiCampi);
    int inizio = 1;
    int p = 0;
    // Four fields, each 12 wide, start at 1, 13, 25 and 37 in slots 1 to 4, with slot 0 left as
    // cleared; numeric fields get ARRNM 12 and text fields get their slot number.
    for (const auto& [nome, numerico] : {std::pair{u"Codice"_s, 0}, std::pair{u"Prezzo"_s, 1},
                                         std::pair{u"Totale"_s, 1}, std::pair{u"Note"_s, 0}}) {
        archive::INF_CAMPI& c = arc.DatiCampi[std::size_t(++p)];
        c.NomeCampo = nome;
        c.InizioCampo = inizio;
        c.LunghCampo = 12;
        c.NUMOK = numerico;
        c.ARRNM = numerico ? 12 : p;
        inizio += 12;
    }
    arc.Arita = p;
    // Totale holds the fuzzed formula, Note holds the same after "[[", and Prezzo holds a fixed
    // formula over TOTALE and NOTE, so recalculation also reaches the fuzzed text through a
    // reference.
    arc.DatiCampi[3].LFORM = formula;
    arc.DatiCampi[4].LFORM = u"[["_s + formula;
    arc.DatiCampi[2].LFORM = u"#[TOTALE]+[NOTE]"_s;

    archive::REC_254 rec{testo};
    archive::RicalcolaCampiCalcolati(&arc, rec);
    QString risultato;
    archive::ValutaFormula(&arc, 3, u"1"_s, formula, risultato, rec);
    archive::SostituisciCampiInTesto(formula, &arc, rec, risultato);
    (void)archive::CodificaCifre(formula);
    (void)archive::EanValido(formula);
    (void)archive::RegioneProvincia(formula);
    // Every transformation kind from 0 to 14 runs on the formula.
    for (int tipo = 0; tipo <= 14; ++tipo)
        (void)archive::TrasformaTesto(formula, tipo);

    // The same bytes as the two counter files of a multi-user installation.
    base::impostazioni().MultiutenteOk = true;
    // Both the numeric and the barcode automatic codes are enabled before the two counter files
    // are written and asked for their next value.
    arc.DAT.NUMC_CODICE_AUT = 1;
    arc.DAT.CodiceNumProgOk = true;
    arc.DAT.InsCodBarAutoOk = true;
    arc.DAT.NumCCodBarAuto = 4;
    arc.DAT.UltimoCodBar = 21'000'000;
    (void)fuzzsupport::writeFile(u"CodBarProg_000.dat"_s, bytes);
    (void)fuzzsupport::writeFile(u"CodNumProg_000.dat"_s, bytes);
    (void)archive::ProssimoCodiceNumerico(arc, 8);
    (void)archive::ProssimoCodiceBarre(arc);
    return 0;
}
