// Fuzz target: a header record of a document archive with its STR file. The first 5126
// bytes are the record, the rest the STR file. The list reader must agree with the full one.

#include "docstore/file_documento.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // An input shorter than the record length becomes a short record with an empty STR.
    const QByteArrayView record = QByteArrayView(bytes).first(
        std::min<qsizetype>(bytes.size(), docstore::LunghezzaRecTestata));
    QByteArray str = bytes.sliced(record.size());
    docstore::FileRec_TestFatt2v t;
    docstore::EsitoCatena catena;
    // The full reader and the list reader get the same record and STR.
    const platform::Result intera = docstore::LeggiRecTestata(record, str, 1, t, catena);
    docstore::TestataElenco e;
    docstore::EsitoCatena catenaElenco;
    const platform::Result elenco = docstore::LeggiRecTestataElenco(
        record, str, 1, docstore::TestiElenco::Tutti, e, catenaElenco);
    // Both readers must succeed or fail together, with the same message.
    if (intera.ok != elenco.ok || intera.message != elenco.message)
        std::abort();
    if (!intera)
        return 0;
    const docstore::Rec_TestFatt2v& r = t.REC;
    // Entry k must be the text behind flag 1 << k. Reordering this array breaks the check, and
    // NumeroTestiElenco must not exceed its 17 entries.
    const QString* testi[] = {&r.DestFattNom1, &r.DestFattNom2, &r.DestMercNom, &r.DestFattInd,
                              &r.DestFattCit,  &r.DestMercInd,  &r.DestMercCit, &r.TipoIncasso,
                              &r.Prov,         &r.Cap,          &r.Zona,        &r.NomeDoc,
                              &r.ALFN_FATT2,   &r.PartitaIva,   &r.CodiceFisc,  &r.sRegPnotaDoc2,
                              &r.sScadDoc};
    for (int k = 0; k < docstore::NumeroTestiElenco; ++k) {
        if (e.testo(docstore::TestiElenco(1u << k)) != *testi[k])
            std::abort();
    }
    // Bit for bit, so NaN totals compare too.
    const auto uguali = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // NumDocFile and Stato2 are compared with the file record t, the rest with t.REC. The list
    // reader must also flag the chain as foreign or damaged exactly when the full reader does.
    if (e.NumDoc != r.NumDoc || e.NUM_FATT != r.NUM_FATT || e.CodCli3 != r.CodCli3 ||
        e.NOMECLIFATT != r.NOMECLIFATT || e.DGG != r.DGG || e.DAA != r.DAA || e.IncA != r.IncA ||
        !uguali(e.TOT_FATTURA, r.TOT_FATTURA) || !uguali(e.TotaleAcconti, r.TotaleAcconti) ||
        !uguali(e.ImpIncasso, r.ImpIncasso) || e.TpContributi_123 != r.TpContributi_123 ||
        e.Tp_0no_1PA_2B2B != r.Tp_0no_1PA_2B2B || e.BloccaScadOk != r.BloccaScadOk ||
        e.FaseDocFineOk != r.FaseDocFineOk || e.StatoFE != r.StatoFE || e.RecInz3 != r.RecInz3 ||
        e.LungStrDoc != r.LungStrDoc || e.NumUtenteMod5 != r.NumUtenteMod5 ||
        e.NumDocFile != t.NumDoc || e.Stato2 != t.Stato2 ||
        catenaElenco.estranea != catena.estranea || catenaElenco.danneggiata != catena.danneggiata)
        std::abort();
    // What was read, written and read again, writes the same bytes a second time.
    const std::int32_t posizione = t.REC.NumDoc;
    // The record's own NumDoc is the write position. The writer also updates str with the texts it
    // stores.
    const QByteArray primo = docstore::ScriviRecTestata(t, str, posizione).record;
    docstore::FileRec_TestFatt2v letto;
    // catena is reused here, so its flags now describe the chain of the written record.
    if (!docstore::LeggiRecTestata(primo, str, 1, letto, catena) || !catena.ok())
        std::abort();
    // The second write goes to a copy of str. It must give the same record bytes and leave the STR
    // bytes unchanged.
    QByteArray str2 = str;
    const QByteArray secondo = docstore::ScriviRecTestata(letto, str2, posizione).record;
    if (secondo != primo || str2 != str)
        std::abort();
    return 0;
}
