/*
 * Turns a Griglia's ticked columns into export text, clipboard lines and the "~23" configuration
 * file. The export first passes the choices through parametriEffettivi. It then finds which ticked
 * columns are wholly numeric, so that their cells can be normalised, and sets each column's fixed
 * width or wraps its fields with qualifier and delimiter. The result is written in one piece as
 * Windows-1252. The configuration file is read and written through the single line table
 * kConfigurazione, so both directions share one line order. The save and load wrappers add the I/O
 * logging and the messages.
 */
#include "report/esportazione.h"

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/lettura_file.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {

bool spuntata(const std::vector<bool>& spunte, int c)
{
    // A vector shorter than the column counts as unticked there, so the empty numeriche used when
    // no number transform is asked marks no column.
    return c >= 0 && c < int(spunte.size()) && spunte[size_t(c)];
}

// A blank delimiter never replaces, and with a qualifier the field is already whole.
QString sostituisciSeparatore(const QString& testo, const QString& delimitatore,
                              const QString& qualificatore)
{
    if (testo.isEmpty() || delimitatore.isEmpty() || delimitatore == u" "_s ||
        !qualificatore.isEmpty())
        return testo;
    QString r = testo;
    // Example: "a;b" with delimiter ";" and no qualifier becomes "a b".
    r.replace(delimitatore, u" "_s);
    return r;
}

}  // namespace

ParametriEsportazione parametriEffettivi(const ParametriEsportazione& p)
{
    ParametriEsportazione r = p;
    if (r.EsportazioneStandardOk) {
        r.EsportaLarghezzaFissaOk = false;
        r.QualificatoreEsportazione = 0;
        r.DelimitatoreEsportazione = 2;
        r.NumeriEsportazione = 1;
    }
    return r;
}

QString CarattereQualificatore(int indice)
{
    switch (indice) {
        case 1:
            return u"'"_s;
        case 2:
            return u"\""_s;
        default:
            return {};
    }
}

std::vector<bool> spunteDaColonne(const QString& colonne, int conteggio)
{
    // A negative count gives an empty vector.
    std::vector<bool> r(size_t(std::max(conteggio, 0)), false);
    for (int c = 0; c < conteggio; ++c)
        r[size_t(c)] = colonne.isEmpty() || (c < colonne.size() && colonne.at(c) == u'S');
    return r;
}

std::vector<bool> colonneNumeriche(const Griglia& g, const std::vector<bool>& spunte,
                                   int ultimaColonna)
{
    std::vector<bool> r(size_t(std::max(ultimaColonna + 1, 0)), false);
    for (int c = 0; c <= ultimaColonna; ++c) {
        if (!spuntata(spunte, c))
            continue;
        bool numerica = true;
        bool cifre = false;
        // Row 0, the field names, is never tested. The scan stops at the first non-numeric cell.
        for (int riga = 1; riga < g.rowCount() && numerica; ++riga) {
            const QString testo = g.cell(c, riga);
            numerica = base::TuttoNumerico(testo);
            cifre = cifre || base::ContieneCifre(testo);
        }
        // A column with no digit in any cell stays textual even when every cell passes the numeric
        // test.
        r[size_t(c)] = numerica && cifre;
    }
    return r;
}

QString numeroNormalizzato(const QString& testo, bool punto)
{
    QString r = testo;
    // Example: "1.234,5" becomes "1234,5", and with punto "1234.5".
    r.remove(u' ');
    r.remove(u'.');
    if (punto)
        r.replace(u',', u'.');
    return r;
}

QString TestoEsportazione(const Griglia& g, const std::vector<bool>& spunte,
                          const ParametriEsportazione& parametri)
{
    const ParametriEsportazione p = parametriEffettivi(parametri);
    const QString fineRiga = u"\r\n"_s;
    // With the "invio" delimiter every field ends with CR LF, and no extra line end follows the
    // row.
    const bool invio = p.DelimitatoreEsportazione == DelimitatoreInvio;
    const QString delimitatore =
        invio ? QString() : base::CarattereSeparatore(p.DelimitatoreEsportazione);
    const QString qualificatore = CarattereQualificatore(p.QualificatoreEsportazione);

    // Columns past UltimaColonnaEsportata are never exported, even when ticked.
    const int ultimaColonna = std::min(g.colCount() - 1, UltimaColonnaEsportata);
    const int ultimaRiga = g.rowCount() - 1;
    // Row 0 holds the field names and is written only when asked.
    const int primaRiga = p.EsportaNomiCampiOk ? 0 : 1;

    std::vector<int> larghezze(size_t(std::max(ultimaColonna + 1, 0)), 0);
    for (int c = 0; c <= ultimaColonna; ++c) {
        if (!spuntata(spunte, c))
            continue;
        int& l = larghezze[size_t(c)];
        // The minimum width is 3. Widths are measured only over the rows actually written, and
        // only in fixed-width mode.
        l = 3;
        if (p.EsportaLarghezzaFissaOk)
            for (int riga = primaRiga; riga <= ultimaRiga; ++riga)
                l = std::max(l, int(g.cell(c, riga).size()));
    }
    const bool trasforma = p.NumeriEsportazione > 0;
    const std::vector<bool> numeriche =
        trasforma ? colonneNumeriche(g, spunte, ultimaColonna) : std::vector<bool>();

    QString out;
    for (int riga = primaRiga; riga <= ultimaRiga; ++riga) {
        for (int c = 0; c <= ultimaColonna; ++c) {
            if (!spuntata(spunte, c))
                continue;
            QString testo = g.cell(c, riga);
            // Field names in row 0 are never normalised.
            if (trasforma && riga > 0 && spuntata(numeriche, c))
                testo = numeroNormalizzato(testo, p.NumeriEsportazione == 2);
            if (p.EsportaLarghezzaFissaOk) {
                // The chosen qualifier counts here too, though fixed-width fields never carry it.
                testo = base::AllineaSinistraFisso(
                    sostituisciSeparatore(testo, delimitatore, qualificatore),
                    larghezze[size_t(c)]);
            } else {
                if (!qualificatore.isEmpty())
                    testo.replace(qualificatore, qualificatore + qualificatore);
                // A non-empty qualifier makes the delimiter replacement a no-op. Without one, a
                // delimiter inside the field becomes a blank so that it cannot split the field.
                testo = sostituisciSeparatore(qualificatore + testo + qualificatore, delimitatore,
                                              qualificatore);
            }
            out += testo;
            // The delimiter also follows the last field. Example: fields x and y with a tab give
            // "x\ty\t" then CR LF.
            out += invio ? fineRiga : delimitatore;
        }
        if (!invio)
            out += fineRiga;
    }
    return out;
}

platform::Result EseguiEsportazione(const Griglia& g, const std::vector<bool>& spunte,
                                    const ParametriEsportazione& p, const QString& file)
{
    // The text is encoded as Windows-1252 before the whole-file write.
    return platform::writeWholeFile(file, platform::encodeCp1252(TestoEsportazione(g, spunte, p)));
}

QString FileEsportazioneCompleto(const QString& cartella, const QString& nome)
{
    return base::AggiungiEstensione(base::UnisciPercorso(cartella, nome), u"txt"_s);
}

QStringList RigheAppuntiTabella(const Griglia& g, const std::vector<bool>& spunte, int modoNumeri,
                                int rigaInizio)
{
    // Numeric detection stops at column UltimaColonnaNumericaAppunti, so later ticked columns are
    // copied unchanged.
    const int ultimaColonna = g.colCount() - 1;
    const std::vector<bool> numeriche =
        modoNumeri > 0
            ? colonneNumeriche(g, spunte, std::min(ultimaColonna, UltimaColonnaNumericaAppunti))
            : std::vector<bool>();
    const auto cella = [&](int c, int riga) {
        const QString testo = g.cell(c, riga);
        return riga > 0 && spuntata(numeriche, c) ? numeroNormalizzato(testo, modoNumeri == 2)
                                                  : testo;
    };
    QStringList righe;
    // A negative start row is treated as 0.
    for (int riga = std::max(rigaInizio, 0); riga < g.rowCount(); ++riga) {
        QString linea;
        // Every column but the last adds a tab after its cell, so an unticked last column leaves a
        // trailing tab.
        for (int c = 0; c < ultimaColonna; ++c)
            if (spuntata(spunte, c))
                linea += cella(c, riga) + u'\t';
        if (ultimaColonna >= 0 && spuntata(spunte, ultimaColonna))
            linea += cella(ultimaColonna, riga);
        righe.append(linea);
    }
    return righe;
}

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = ConfigurazioneEsportazione;
using P = ParametriEsportazione;

// Line 3: "1" for fixed width; any other number reads false.
constexpr base::Valore larghezzaFissa()
{
    base::Valore v;
    v.numeroDi = [](const void* o, int) {
        return base::oggetto<C>(o).parametri.EsportaLarghezzaFissaOk ? 1.0 : 0.0;
    };
    v.impostaNumeroDi = [](void* o, int, double x) {
        // Only an exact 1 sets fixed width.
        base::oggetto<C>(o).parametri.EsportaLarghezzaFissaOk = x == 1;
    };
    return v;
}

// Reading and writing walk this same array, so each entry's position is its line in the file;
// reordering entries changes the format in both directions.
const base::RigaParametri kConfigurazione[] = {
    testo(membro<&C::file>()),
    testo(membro<&C::cartella>()),
    riga(Intero, larghezzaFissa()),
    riga(Intero, membro<&C::parametri, &P::QualificatoreEsportazione>()),
    riga(Intero, membro<&C::parametri, &P::DelimitatoreEsportazione>()),  // 5
    riga(Uno, membro<&C::parametri, &P::EsportaNomiCampiOk>()),
    riga(Uno, membro<&C::StessoFileEsportazioneOk>()),
    testo(membro<&C::colonne>()),
    riga(Intero, membro<&C::parametri, &P::NumeriEsportazione>()),
    riga(Uno, membro<&C::parametri, &P::EsportazioneStandardOk>()),  // 10
    fineDati(60),
};

}  // namespace

std::span<const base::RigaParametri> tabellaConfigurazioneEsportazione()
{
    return kConfigurazione;
}

QStringList righeConfigurazioneEsportazione(const ConfigurazioneEsportazione& c)
{
    base::ScrittoreParametri f;
    // The writer fills its lines in the table's order.
    base::ScriviRighe(f, kConfigurazione, c);
    return f.righe();
}

ConfigurazioneEsportazione configurazioneEsportazioneDaRighe(const QStringList& righe, bool& errore)
{
    ConfigurazioneEsportazione c;
    base::LettoreParametri f(righe);
    // Reading starts from a default-constructed configuration, so nothing carries over from an
    // earlier load.
    base::LeggiRighe(f, kConfigurazione, c);
    if (f.datiErrati())
        errore = true;
    return c;
}

void SalvaConfigurazioneEsportazione(const QString& file, const ConfigurazioneEsportazione& c)
{
    // A blank file name saves nothing and shows no message.
    if (base::StringaVuota(file))
        return;
    const platform::Result r = platform::writeTextLines(platform::toInternalPath(file),
                                                        righeConfigurazioneEsportazione(c));
    if (!r) {
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
        base::MostraErrore(u"Nel salvataggio "_s + file);
    }
}

bool CaricaConfigurazioneEsportazione(const QString& file, ConfigurazioneEsportazione& c)
{
    if (base::StringaVuota(file))
        return false;
    QStringList righe;
    const EsitoLetturaFile esito = LeggiRigheFile(platform::toInternalPath(file), righe);
    // Any state other than Letto, an empty file included, leaves c untouched.
    if (esito.stato != LetturaFile::Letto) {
        SegnalaLetturaFile(esito, u"le impostazioni restano com'erano"_s);
        return false;
    }
    bool errore = false;
    // c is replaced as a whole.
    c = configurazioneEsportazioneDaRighe(righe, errore);
    // Bad numbers are reported, yet the load still returns true with the values that were read.
    base::SegnalaDatiErrati(errore, base::NomeFileDaPercorso(file));
    return true;
}

}  // namespace report
