/*
 * Reads and writes an archive's ".A1K" structure file through a table of lines. kStruttura lists
 * the header lines and then blocks; gruppo applies each block to fields 1..Arita through campiDi
 * and campoDi, so a block holds one line per field before the next block starts. parseStruttura
 * then cleans the texts and settles the search-view flags. LeggiStrutturaArchivio adds reading,
 * validation and copying into the caller's arguments, and ScriviStrutturaArchivio keeps a spare
 * copy before writing. CorreggiLunghezzeCampi and VerificaTabelleCampi adjust a loaded field table
 * afterwards.
 */
#include "archive/struttura.h"

#include "archive/file_a1r.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = INF_CAMPI;
using L = LetturaStruttura;

/// Outer blanks and unprintable characters removed; twice, so blanks that stood beside an
/// unprintable character at an end go too and a text read back cleans to itself.
QString pulito(const QString& t)
{
    return base::TestoPulito(base::TestoPulito(t));
}

int campiDi(const void* o)
{
    return base::oggetto<L>(o).struttura.Arita;
}

void* campoDi(void* o, int i)
{
    // The field table is indexed from 1, so block element i (from 0) is field i + 1.
    return &base::oggetto<L>(o).struttura.DatiCampi[std::size_t(i) + 1];
}

// The blocks of the fields, each over fields 1..Arita.
const base::RigaParametri kNomi[] = {
    riga(Testo, membro<&C::NomeCampo>()),
    riga(Cifre, membro<&C::InizioCampo>()),
    riga(Cifre, membro<&C::LunghCampo>()),
};
const base::RigaParametri kNumeri[] = {
    riga(Cifre, membro<&C::NUMOK>()),
    riga(Cifre, membro<&C::ARRNM>()),
};
const base::RigaParametri kTesti[] = {
    riga(Testo, membro<&C::LHELP>()), riga(Testo, membro<&C::LFORM>()),
    riga(Testo, membro<&C::NFINF>()), riga(Testo, membro<&C::NFTAB>()),
    riga(Cifre, membro<&C::MODIF>()),
};
const base::RigaParametri kAttivoScheda[] = {
    riga(Bool, membro<&C::CampoAttivoOk_0Ana1Ric_Def>()),
};
const base::RigaParametri kTabella[] = {riga(Bool, membro<&C::EsisteTabOk>())};
const base::RigaParametri kInfo[] = {
    riga(Cifre, membro<&C::TpInfo>()),
    riga(Cifre, membro<&C::Colore>()),
    riga(Cifre, membro<&C::NumPgVis>()),
};
// The same flag array as kAttivoScheda, but element 1, the search-view flag, after the record-view
// flag of element 0.
const base::RigaParametri kAttivoRicerca[] = {
    daElemento(riga(Bool, membro<&C::CampoAttivoOk_0Ana1Ric_Def>()), 1),
};

// A field count outside 0..240 is clamped and counts as bad data.
void limitaCampi(void* o)
{
    StrutturaArchivio& s = base::oggetto<L>(o).struttura;
    // The clamp runs before any group uses Arita, so no block indexes past the table. A count of
    // 300 becomes 240 and marks the data bad.
    if (s.Arita < 0 || s.Arita > MaxCampiArchivio) {
        base::oggetto<L>(o).datiErrati = true;
        s.Arita = qBound(0, int(s.Arita), MaxCampiArchivio);
    }
}

const base::RigaParametri kStruttura[] = {
    testo(base::Valore{}, u"0"),
    [] {
        // dopoDi runs limitaCampi as soon as the count line has been read.
        base::RigaParametri r = riga(Cifre, membro<&L::struttura, &StrutturaArchivio::Arita>());
        r.dopoDi = limitaCampi;
        return r;
    }(),
    riga(Cifre, membro<&L::struttura, &StrutturaArchivio::NUMARCH>()),
    riga(Cifre, membro<&L::struttura, &StrutturaArchivio::TP_ARC>()),
    gruppo(kNomi, campiDi, campoDi),
    // Absent in old files.
    [] {
        // Marked optional, since old files lack the NUMOK and ARRNM block.
        base::RigaParametri r = gruppo(kNumeri, campiDi, campoDi);
        r.facoltativo = true;
        return r;
    }(),
    gruppo(kTesti, campiDi, campoDi),
    gruppo(kAttivoScheda, campiDi, campoDi),
    gruppo(kTabella, campiDi, campoDi),
    gruppo(kInfo, campiDi, campoDi),
    gruppo(kAttivoRicerca, campiDi, campoDi),
};

}  // namespace

LetturaStruttura parseStruttura(QByteArrayView bytes)
{
    LetturaStruttura out;
    StrutturaArchivio& s = out.struttura;
    // Resets the table first, so fields past Arita and lines missing from the file keep the reset
    // values.
    AzzeraTabellaCampi(s.DatiCampi);
    if (base::LeggiBytes(kStruttura, bytes, out))
        out.datiErrati = true;
    // Texts as the writer stores them, so a name of blanks reads as no name.
    bool ricerca = false;
    // Only fields 1..Arita are cleaned; an empty cleaned name becomes "#".
    for (int p = 1; p <= s.Arita; ++p) {
        INF_CAMPI& c = s.DatiCampi[std::size_t(p)];
        c.NomeCampo = pulito(c.NomeCampo);
        if (c.NomeCampo.isEmpty())
            c.NomeCampo = u"#"_s;
        for (QString* t : {&c.LHELP, &c.LFORM, &c.NFINF, &c.NFTAB})
            *t = pulito(*t);
        if (c.NFTAB.isEmpty())
            c.NFTAB = NomeTabellaCampo(Tarchivio(-1), c.NomeCampo, QString(), true);
        // Records whether any field is flagged for the search view.
        ricerca = ricerca || c.CampoAttivoOk_0Ana1Ric_Def[1];
    }
    // With no field flagged for search, each field's search flag copies its record-view flag.
    if (!ricerca) {
        for (int p = 1; p <= s.Arita; ++p) {
            INF_CAMPI& c = s.DatiCampi[std::size_t(p)];
            c.CampoAttivoOk_0Ana1Ric_Def[1] = c.CampoAttivoOk_0Ana1Ric_Def[0];
        }
    }
    return out;
}

QByteArray formatStruttura(const StrutturaArchivio& s)
{
    // Works on a copy so the count can be clamped: a written file never claims more than 240
    // fields, whatever s holds.
    LetturaStruttura l{s, false};
    l.struttura.Arita = qBound(0, int(s.Arita), MaxCampiArchivio);
    return base::BytesTabella(kStruttura, l);
}

QString PercorsoStruttura(const QString& nome)
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".A1K"_s));
}

bool LeggiStrutturaArchivio(QString& nome, std::int32_t& arita, std::int32_t& tipo,
                            TINF_CAMPI& campi, std::int32_t& numero)
{
    const QString percorso = PercorsoStruttura(nome);
    QByteArray bytes;
    if (!leggiFileArchivio(percorso, u"LOAD_A1K"_s, bytes))
        return false;
    // Cleared before parsing this file.
    base::statoNumeri().UltimoTestoErrato.clear();
    LetturaStruttura letta = parseStruttura(bytes);
    // Without fields or a known record kind the record file would be read, and appended to,
    // with another record size: the archive is not loaded at all.
    const int campiLetti = letta.struttura.Arita;
    // An empty file, a count read as 0 or over 240, or an unknown record kind stops the load. The
    // caller's arguments stay as they were.
    if (bytes.isEmpty() || campiLetti < 1 || campiLetti > MaxCampiArchivio ||
        kindIndex(letta.struttura.TP_ARC) < 0) {
        base::ErroreTrPiuTr(u"Il file "_s, percorso,
                            u" non è stato letto: l'archivio non è caricato"_s);
        return false;
    }
    // The arguments are written only after every check has passed.
    arita = letta.struttura.Arita;
    numero = letta.struttura.NUMARCH;
    tipo = letta.struttura.TP_ARC;
    campi = letta.struttura.DatiCampi;
    // Bad numbers are reported but the load still succeeds with the values read.
    base::SegnalaDatiErrati(letta.datiErrati, percorso);
    // The station's active fields are loaded over the flags just read from the file.
    CaricaCampiAttiviStazione(nome, arita, campi);
    return true;
}

platform::Result ScriviStrutturaArchivio(const QString& nome, std::int32_t arita, std::int32_t tipo,
                                         const TINF_CAMPI& campi, std::int32_t numero)
{
    const QString percorso = PercorsoStruttura(nome);
    // The suffix is picked at random among "Sk0", "Sk1" and "Sk2", so successive saves may land in
    // different copies. The copy's result is not checked.
    const QString copia = u"Sk"_s + QString::number(QRandomGenerator::global()->bounded(3));
    // A copy rather than a rename: a failed write then still leaves the structure in place.
    if (QFile::exists(percorso))
        (void)platform::copyWholeFile(percorso, base::CambiaEstensione(percorso, copia));
    StrutturaArchivio s;
    s.Arita = arita;
    s.NUMARCH = numero;
    s.TP_ARC = tipo;
    s.DatiCampi = campi;
    // Only logged here: the caller names the archive the user was saving, in one message.
    const platform::Result r = platform::writeWholeFile(percorso, formatStruttura(s));
    if (!r) {
        (void)base::ControllaIOScrittura(u"SAVE_A1K"_s, 31);
        // The failure carries its text and the path for the caller's message.
        return platform::Result::failure(u"Scrittura non riuscita"_s, percorso);
    }
    return platform::Result::success();
}

void CorreggiLunghezzeCampi(std::int32_t arita, TINF_CAMPI& campi)
{
    // The count is clamped so the loops stay inside the table.
    const int n = qBound(0, int(arita), MaxCampiArchivio);
    bool vecchio = false;
    for (int p = 1; p <= n; ++p)
        vecchio = vecchio || campi[std::size_t(p)].LunghCampo >= 15000;
    if (!vecchio)
        return;
    for (int p = 1; p <= n; ++p) {
        INF_CAMPI& c = campi[std::size_t(p)];
        if (c.LunghCampo >= 15000)
            c.LunghCampo -= 15000;
        if (c.ARRNM > 100)
            c.ARRNM %= 100;
    }
}

void VerificaTabelleCampi(TINF_CAMPI& campi)
{
    const QString cartella = base::cartelle().CartellaArchivi;
    // Every slot up to MaxCampiArchivio is checked, not just the archive's fields. A slot with an
    // empty NFTAB gets false.
    for (int p = 1; p <= MaxCampiArchivio; ++p) {
        INF_CAMPI& c = campi[std::size_t(p)];
        c.EsisteTabOk =
            !c.NFTAB.isEmpty() && QFile::exists(platform::findExistingPath(
                                      base::UnisciPercorso(cartella, c.NFTAB + u".tab"_s)));
    }
}

}  // namespace archive
