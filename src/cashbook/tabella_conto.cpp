/*
 * Reads and writes an account's standard registrations table, kept as two lines per row (a
 * bar-separated value line, then a comment), and moves single rows between that table and the
 * sheet grid. parseTabellaConto and formatTabellaConto convert between bytes and rows, and the
 * Leggi/Scrivi functions wrap them with the file lookup and a Result. RigaTabellaConto and
 * RigaTabellaScheda give a row in the same value-line form. ApplicaRigaTabella writes such a line
 * back into statoScheda's grid and marks the sheet modified.
 */
#include "cashbook/tabella_conto.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/progressivi.h"
#include "cashbook/scheda.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

QString rigaValori(const QString& annotazione, const QString& giorno, const QString& codice,
                   const QString& entrate, const QString& uscite)
{
    // Fields go annotation, day, code, income, expense, the order parseTabellaConto takes them
    // back in, not the enum's order.
    return base::TestoPulito(base::CampoBarra(annotazione) + base::CampoBarra(giorno) +
                             base::CampoBarra(codice) + base::CampoBarra(entrate) +
                             base::CampoBarra(uscite));
}

}  // namespace

QString nomeFileTabellaConto(const Conto& conto)
{
    return u"Tab_"_s + QFileInfo(percorsoCodici(conto)).completeBaseName() + u".tab"_s;
}

QString NomeFileTabellaConto()
{
    return nomeFileTabellaConto(contoAttivo());
}

QString PercorsoTabellaConto(const QString& nomeFile)
{
    return base::UnisciCambiaEstensione(base::cartelle().CartellaArchivi, nomeFile, u"tab"_s);
}

std::vector<RigaTabella> parseTabellaConto(QByteArrayView bytes)
{
    const QStringList linee = platform::splitCp1252Lines(bytes);
    std::vector<RigaTabella> righe;
    // Each row takes two lines; rounding up counts a last value line with no comment, so 5 lines
    // give 3 rows.
    righe.reserve(static_cast<size_t>((linee.size() + 1) / 2));
    for (qsizetype i = 0; i < linee.size(); i += 2) {
        RigaTabella r;
        // valori is consumed field by field, so the five extractions below must keep the order
        // rigaValori writes.
        QString valori = linee[i];
        r[TabAnnotazione] = base::EstraiCampoBarra(valori);
        r[TabGiorno] = base::EstraiCampoBarra(valori);
        r[TabCodice] = base::EstraiCampoBarra(valori);
        r[TabEntrate] = base::EstraiCampoBarra(valori);
        r[TabUscite] = base::EstraiCampoBarra(valori);
        if (i + 1 < linee.size())
            r[TabCommento] = linee[i + 1];
        righe.push_back(std::move(r));
    }
    return righe;
}

QByteArray formatTabellaConto(const std::vector<RigaTabella>& righe)
{
    QStringList linee;
    for (const RigaTabella& r : righe) {
        // Cleaned first: a row of unprintable characters only would read back as no row.
        if (base::StringaVuota(base::SoloStampabili(r[TabCodice] + r[TabAnnotazione])))
            continue;
        linee << RigaTabellaConto(r) << base::TestoPulito(r[TabCommento]);
    }
    return platform::joinCp1252Lines(linee);
}

std::vector<RigaTabella> LeggiTabellaConto(const QString& percorso)
{
    std::vector<RigaTabella> righe;
    (void)LeggiTabellaConto(percorso, righe);
    return righe;
}

platform::Result LeggiTabellaConto(const QString& percorso, std::vector<RigaTabella>& righe)
{
    // Cleared before any check, so every failure return leaves the caller with no stale rows.
    righe.clear();
    const QString file = platform::findExistingPath(percorso);
    QFile f(file);
    if (!f.exists())
        return platform::Result::failure(u"File "_s + file + u" non trovato"_s, file);
    const bool aperto = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = aperto ? f.readAll() : QByteArray();
    // A failed open and a read error after a successful open are both reported, and no partial
    // bytes are parsed.
    if (!aperto || f.error() != QFileDevice::NoError)
        return platform::Result::failure(u"Lettura file "_s + file + u": "_s + f.errorString(),
                                         file);
    righe = parseTabellaConto(bytes);
    platform::Result letto;
    letto.location = file;
    return letto;
}

platform::Result ScriviTabellaConto(const QString& percorso, const std::vector<RigaTabella>& righe)
{
    return platform::writeWholeFile(platform::findExistingPath(percorso),
                                    formatTabellaConto(righe));
}

int RigheGrigliaTabella(int n)
{
    // Rows are counted with the heading at index 0, and 30 rows past the last loaded one are kept
    // free. For example, n = 100 keeps 301. From r = 271 on, r + 1 exceeds righe - 30, so each r
    // sets righe to r + 31. Thus n = 271 gives 302, leaving 302 - 272 = 30 free rows.
    int righe = RigheTabellaIniziali;
    for (int r = 1; r <= n; ++r)
        if (r + 1 > righe - 30)
            righe = r + 31;
    return righe;
}

QString RigaTabellaConto(const RigaTabella& r)
{
    return rigaValori(r[TabAnnotazione], r[TabGiorno], r[TabCodice], r[TabEntrate], r[TabUscite]);
}

QString RigaTabellaScheda(int riga)
{
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    // Row 0 is the heading, and a row outside the grid gives an all-empty value line rather than
    // failing.
    if (riga < 1 || riga >= static_cast<int>(g.size()))
        return rigaValori({}, {}, {}, {}, {});
    const RigaScheda& r = g[static_cast<size_t>(riga)];
    return rigaValori(r[ColAnnotazione], r[ColGiorno], r[ColCodice], r[ColEntrate], r[ColUscite]);
}

EsitoRigaTabella ApplicaRigaTabella(int riga, const QString& risultato, const QString& predefinito)
{
    EsitoRigaTabella esito;
    std::vector<RigaScheda>& g = statoScheda().griglia;
    // Text left as offered, or a row outside the grid, returns both flags false and leaves the
    // grid untouched.
    if (risultato == predefinito || riga < 1 || riga >= static_cast<int>(g.size()))
        return esito;
    RigaScheda& r = g[static_cast<size_t>(riga)];
    QString campi = risultato;
    r[ColAnnotazione] = base::EstraiCampoBarra(campi);
    const QString giorno = base::EstraiCampoBarra(campi);
    // A refused day or amount is shown as an error and stays in the cell as it came, as a
    // typed one does.
    if (!base::StringaVuota(giorno))
        r[ColGiorno] = ControllaGiorno(giorno);
    r[ColCodice] = base::EstraiCampoBarra(campi);
    for (const int colonna : {ColEntrate, ColUscite}) {
        const QString importo = base::EstraiCampoBarra(campi);
        // An amount that does not parse stays in the cell as its trimmed text instead of being
        // cleared.
        r[colonna] = ImportoScheda(importo).value_or(base::TogliSpazi(importo));
    }
    r[ColProgressivo] = AssegnaNumProgr(QString(), true);
    esito.cambiata = true;
    // Checked after reformatting: either amount cell being non-blank counts as an amount, and only
    // then is PosizionaImporto called.
    esito.importo = !base::StringaVuota(r[ColEntrate] + r[ColUscite]);
    if (esito.importo)
        PosizionaImporto(riga);
    statoScheda().modificata = true;
    return esito;
}

}  // namespace cashbook
