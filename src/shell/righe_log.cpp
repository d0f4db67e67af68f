/*
 * Turns "|"-separated log lines into grid rows, filters them by search texts and prepares the text
 * viewer's lines for saving. CaricaRigheLog reads a file and hands its lines to RigheLog, which
 * numbers each non-blank line and splits it into a fixed number of cells. FiltraRigheLog keeps the
 * rows that RigaLogTrovata accepts. UltimaRigaLog and RigheGrigliaLog give the grid its size
 * around the loaded rows.
 */
#include "shell/righe_log.h"

#include "base/numeri.h"
#include "base/testo.h"
#include "platform/text_file.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

QStringList TitoliGrigliaLog(const QString& titoli)
{
    // One column for "N." plus one per field: "Data|Ora|Testo" has 2 bars, so it gives 4 columns,
    // and titles with no bar give 2.
    const int colonne = titoli.contains(u'|') ? static_cast<int>(titoli.count(u'|')) + 2 : 2;
    QStringList risultato{u"N."_s};
    QString resto = titoli;
    for (int c = 1; c < colonne; ++c)
        risultato.append(base::EstraiCampoBarra(resto));
    return risultato;
}

std::vector<QStringList> RigheLog(const QStringList& righe, int colonne)
{
    std::vector<QStringList> risultato;
    // The widest non-blank line decides: lines "a|b" and "a|b|c" give 4 columns.
    if (colonne <= 0) {
        colonne = 2;
        for (const QString& riga : righe) {
            if (!riga.trimmed().isEmpty())
                colonne = std::max(colonne, static_cast<int>(riga.count(u'|')) + 2);
        }
    }
    for (const QString& riga : righe) {
        if (riga.trimmed().isEmpty())
            continue;
        QStringList celle;
        celle.reserve(colonne);
        // The number counts only the rows already kept, so blank lines take no number.
        celle.append(base::InteroInTestoOVuoto(static_cast<int>(risultato.size()) + 1));
        QString resto = riga;
        for (int c = 1; c < colonne; ++c)
            celle.append(base::EstraiCampoBarra(resto));
        risultato.push_back(std::move(celle));
    }
    return risultato;
}

platform::Result CaricaRigheLog(const QString& percorso, int colonne,
                                std::vector<QStringList>& righe)
{
    // Cleared first, so a failed read leaves no rows from before.
    righe.clear();
    QStringList testo;
    const platform::Result letto = platform::readTextLines(percorso, testo);
    if (letto.ok)
        righe = RigheLog(testo, colonne);
    return letto;
}

int RigheGrigliaLog(int righeCaricate)
{
    // 100 rows loaded gives max(301, 131) = 301; 400 rows gives 431.
    return std::max(RigheInizialiLog, righeCaricate + 1 + RigheScortaLog);
}

bool RigaLogTrovata(const QStringList& riga, const QStringList& testi, ModoFiltroLog modo)
{
    // Empty texts are dropped and the rest are upper-cased once, not once per cell.
    QStringList termini;
    for (const QString& t : testi) {
        if (!t.isEmpty())
            termini.append(t.toUpper());
    }
    // With no usable text, every row passes.
    if (termini.isEmpty())
        return true;
    for (const QString& cella : riga) {
        const QString maiuscola = cella.toUpper();
        const auto contiene = [&maiuscola](const QString& t) { return maiuscola.contains(t); };
        // The match must lie inside one cell: with And, "ABC" in one cell and "XYZ" in another
        // does not pass a search for both.
        if (modo == ModoFiltroLog::And ? std::all_of(termini.cbegin(), termini.cend(), contiene)
                                       : std::any_of(termini.cbegin(), termini.cend(), contiene))
            return true;
    }
    return false;
}

std::vector<QStringList> FiltraRigheLog(const std::vector<QStringList>& righe,
                                        const QStringList& testi, ModoFiltroLog modo,
                                        bool mostraTutto)
{
    // all_of is true for an empty list, so no texts at all also returns every row.
    const bool vuoti =
        std::all_of(testi.cbegin(), testi.cend(), [](const QString& t) { return t.isEmpty(); });
    if (mostraTutto || vuoti)
        return righe;
    std::vector<QStringList> trovate;
    for (const QStringList& riga : righe) {
        if (RigaLogTrovata(riga, testi, modo))
            trovate.push_back(riga);
    }
    return trovate;
}

int UltimaRigaLog(const std::vector<QStringList>& righe)
{
    // Scans from the end and returns a 1-based position, looking only at the first two cells of
    // each row.
    for (int r = static_cast<int>(righe.size()); r >= 1; --r) {
        const QStringList& riga = righe[r - 1];
        for (int c = 0; c < std::min<int>(2, static_cast<int>(riga.size())); ++c) {
            if (!riga.at(c).isEmpty())
                return r;
        }
    }
    return 0;
}

QString TestoTrovatiLog(int n)
{
    return u"Tovati "_s + QString::number(n);
}

QStringList RigheTestoDaSalvare(const QStringList& righe)
{
    QStringList risultato;
    risultato.reserve(righe.size());
    for (const QString& r : righe)
        risultato.append(base::TogliDoppiSpazi(r));
    return risultato;
}

}  // namespace shell
