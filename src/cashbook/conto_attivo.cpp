/*
 * Keeps the active account and month in one process-wide state. Account facts come from code lines
 * of "Conti.Dat", which is read again on each lookup. A code line is read by position: its kind
 * letter decides the single-sheet flag and the codes file, and its last two characters are the
 * account number used in file names. Setters pass the kind through ImpostaTipoConto, which sets
 * the single-sheet flag from the letter. SalvaContoAttivo and RipristinaContoAttivo copy the whole
 * state out and back. File names join fixed prefixes, the account number and two-digit month and
 * year; PercorsiMese reuses one joined path to build many of them.
 */
#include "cashbook/conto_attivo.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int maxNumeroConto = 5;

bool isKindLetter(QChar c)
{
    return c == u'B' || c == u'C' || c == u'N' || c == u'P' || c == u'R' || c == u'S';
}

bool isSingleSheetLetter(QChar c)
{
    return c == u'N' || c == u'R' || c == u'S';
}

/// The lines of the account list; empty when it cannot be read.
QStringList contiLines()
{
    QStringList lines;
    if (!platform::readTextLines(platform::findExistingPath(NomeFileConti()), lines))
        return {};
    return lines;
}

/// Lines of the n-th pair (1-based); false when the list holds fewer pairs. A pair cut
/// short by the end of the file has an empty description.
bool contoPair(const QStringList& lines, int n, QString& codice, QString& descrizione)
{
    const qsizetype first = qsizetype(n - 1) * 2;
    if (n < 1 || first >= lines.size())
        return false;
    codice = lines.at(first);
    descrizione = first + 1 < lines.size() ? lines.at(first + 1) : QString();
    return true;
}

QString yearDigits(int anno)
{
    return base::DueCifre(anno % 100);
}

}  // namespace

StatoContoAttivo& statoContoAttivo()
{
    static const platform::StateReset reset{[] { statoContoAttivo() = {}; }};
    static StatoContoAttivo s;
    return s;
}

QString NumContoDaCodice(const QString& testo)
{
    const QString t = base::TogliSpazi(testo);
    // Keeps the last two characters after trimming: "CS001" gives "01", and "7" stays "7".
    return t.size() > 2 ? t.right(2) : t;
}

QString dirittoConto(const QString& numConto)
{
    return u'P' + numConto.right(2);
}

QChar TipoContoDaCodice(const QString& testo)
{
    // Appending C before trimming makes an empty or blank code read as C. Because of the
    // upper-casing, "bs001" gives B, and a letter outside B, C, N, P, R, S gives C.
    const QString t = base::Maiuscolo(base::TogliSpazi(testo + u'C'));
    const QChar c = t.isEmpty() ? u'C' : t.at(0);
    return isKindLetter(c) ? c : QChar(u'C');
}

bool TipoSchedaUnica(const QString& testo)
{
    return !testo.isEmpty() && isSingleSheetLetter(testo.at(0));
}

bool ContoVisibile(const QString& testo)
{
    const QString t = base::Maiuscolo(base::TogliSpazi(testo));
    if (t.isEmpty())
        return false;
    // Hidden when the second character is N, as in "CN001"; a one-character code is visible and a
    // blank one hidden.
    return t.size() < 2 || t.at(1) != u'N';
}

void ImpostaTipoConto(QChar lettera)
{
    StatoContoAttivo& s = statoContoAttivo();
    s.TipContoAttivo = lettera;
    // The single-sheet flag follows the letter: true only for N, R and S.
    s.SchedaUnicaOk = isSingleSheetLetter(lettera);
}

void ImpostaContoAttivo(const QString& codice, const QString& descrizione)
{
    // The code is cut to five characters before the blank test and before the number and kind are
    // taken from it.
    const QString c = codice.left(maxNumeroConto);
    if (base::StringaVuota(c))
        return;
    StatoContoAttivo& s = statoContoAttivo();
    s.NumContoAttivo = NumContoDaCodice(c);
    s.DesContoAttivo = descrizione;
    ImpostaTipoConto(TipoContoDaCodice(c));
}

void ImpostaContoAttivoN(int n, const QString& descrizione)
{
    if (n > 0)
        ImpostaContoAttivo(CodiceContoN(n), descrizione);
}

void AggiornaContoAttivoDaLista()
{
    StatoContoAttivo& s = statoContoAttivo();
    if (base::StringaVuota(s.NumContoAttivo))
        return;
    const QStringList lines = contiLines();
    // Only complete pairs are scanned. The first code with the active number decides, and a blank
    // description there leaves the state unchanged rather than searching further.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString codice = base::TogliSpazi(lines.at(i));
        if (NumContoDaCodice(codice) != s.NumContoAttivo)
            continue;
        if (!base::StringaVuota(lines.at(i + 1)))
            ImpostaContoAttivo(codice, lines.at(i + 1));
        return;
    }
}

void AttivaContoDaDescrizione(const QString& descrizione)
{
    ImpostaContoAttivo(CodiceContoDaDescrizione(descrizione), descrizione);
}

void AttivaContoDaVoce(const QString& voce)
{
    AttivaContoDaDescrizione(TogliNumeroVoce(voce));
}

QString TogliNumeroVoce(const QString& voce)
{
    // Drops the first two characters of a menu entry and trims the rest: "3 Banca" gives "Banca".
    return base::TogliSpazi(voce.mid(2));
}

QString CodiceContoN(int n)
{
    // Only pairs 1 to 99 are looked up; anything else gives an empty code.
    if (n <= 0 || n >= 100)
        return {};
    QString codice;
    QString descrizione;
    if (!contoPair(contiLines(), n, codice, descrizione))
        return {};
    return base::TogliSpazi(codice);
}

QChar TipoContoN(int n)
{
    const QString codice = CodiceContoN(n);
    return codice.isEmpty() ? QChar(u'C') : TipoContoDaCodice(codice);
}

QString DescrizioneConto(const QString& testo)
{
    double x = 0;
    // Only the last two characters are parsed, so "CS012" looks up pair 12. Text that
    // TestoInNumeroOk rejects comes back unchanged.
    if (!base::TestoInNumeroOk(NumContoDaCodice(testo), x, 0))
        return testo;
    const double r = std::nearbyint(x);
    // A number rounding to 0 or less, or above 1e9, keeps the text; the upper bound keeps the int
    // conversion in range.
    if (!(r > 0) || r > 1e9)
        return testo;
    QString codice;
    QString descrizione;
    if (!contoPair(contiLines(), int(r), codice, descrizione))
        return testo;
    return descrizione;
}

QString DescrizioneContoN(int n)
{
    return DescrizioneConto(QString::number(n));
}

QString CodiceContoDaDescrizione(const QString& descrizione)
{
    if (base::StringaVuota(descrizione))
        return {};
    const QStringList lines = contiLines();
    // Exact match on the description. The code line is returned untrimmed, unlike in CodiceContoN.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QString d = i + 1 < lines.size() ? lines.at(i + 1) : QString();
        if (d == descrizione)
            return lines.at(i);
    }
    return {};
}

void SalvaContoAttivo(TSaveContoAttivo& copia)
{
    const StatoContoAttivo& s = statoContoAttivo();
    copia.NumContoAttivo2 = s.NumContoAttivo;
    copia.DesContoAttivo2 = s.DesContoAttivo;
    copia.TipContoAttivo2 = s.TipContoAttivo;
    copia.MeseAttivo2 = s.MeseAttivo;
    copia.AnnoAttivo2 = s.AnnoAttivo;
    copia.SchedaUnicaOk2 = s.SchedaUnicaOk;
    copia.Controllo = MarcaContoAttivo;
}

void RipristinaContoAttivo(const TSaveContoAttivo& copia)
{
    // A snapshot never taken has Controllo 0 and is ignored, so restoring a default
    // TSaveContoAttivo leaves the state as it is.
    if (copia.Controllo != MarcaContoAttivo)
        return;
    StatoContoAttivo& s = statoContoAttivo();
    s.NumContoAttivo = copia.NumContoAttivo2;
    s.DesContoAttivo = copia.DesContoAttivo2;
    // The kind is set first, then the flag is overwritten with the saved one, so both end equal to
    // the snapshot.
    ImpostaTipoConto(copia.TipContoAttivo2);
    s.MeseAttivo = copia.MeseAttivo2;
    s.AnnoAttivo = copia.AnnoAttivo2;
    s.SchedaUnicaOk = copia.SchedaUnicaOk2;
}

QString NomeFileConti()
{
    return base::UnisciPercorso(base::cartelle().CartellaContiPN, u"Conti.Dat"_s);
}

QString NomeFileCodici()
{
    const StatoContoAttivo& s = statoContoAttivo();
    QString nome;
    // B and N share the bank codes file, P and R have one file per account, and any other kind,
    // unset included, uses the cash file.
    switch (s.TipContoAttivo.unicode()) {
        case u'B':
        case u'N':
            nome = u"CodBanca.cmv"_s;
            break;
        case u'P':
        case u'R':
            nome = u"Conto_"_s + s.NumContoAttivo + u".cmv"_s;
            break;
        default:
            nome = u"CodCassa.cmv"_s;
            break;
    }
    return base::UnisciPercorso(base::cartelle().CartellaContiPN, nome);
}

QString NomeFileMese(int mese, int anno)
{
    const StatoContoAttivo& s = statoContoAttivo();
    return monthFilePath(base::cartelle().CartellaPrimaNota, s.NumContoAttivo, s.SchedaUnicaOk,
                         mese, anno);
}

QString monthFilePath(const QString& folder, const QString& numConto, bool schedaUnica, int mese,
                      int anno)
{
    const QString nome =
        schedaUnica ? u"Msc000"_s + numConto + u".Unc"_s : nomeFileMese(numConto, mese, anno);
    return base::UnisciPercorso(folder, nome);
}

QString nomeFileMese(const QString& numConto, int mese, int anno)
{
    return u'M' + base::DueCifre(mese) + u"000"_s + numConto + u'.' + yearDigits(anno);
}

// The model is the path of month 1 of a year ending in 01. m_posMese is set only when the joined
// path ends with the plain name, and points past its leading "M" to the month's first digit.
PercorsiMese::PercorsiMese(const QString& folder, const QString& numConto)
    : m_folder(folder),
      m_numConto(numConto),
      m_modello(monthFilePath(folder, numConto, false, 1, 2001))
{
    // A join that changed the name (an empty one) leaves the model alone: each path is
    // then joined in full.
    const QString nome = nomeFileMese(numConto, 1, 2001);
    if (m_modello.endsWith(nome))
        m_posMese = m_modello.size() - nome.size() + 1;
}

QString PercorsiMese::percorso(int mese, int anno) const
{
    // The digits DueCifre writes: none below 1 reads "00"; from 100 up they are not two.
    const auto due = [](int n) { return n <= 0 ? 0 : n; };
    const int m = due(mese);
    const int a = due(anno % 100);
    // Months above 99 would not be two digits, so they fall back to a full join. Zero or negative
    // values write "00", and the year is reduced mod 100 so it always fits.
    if (m_posMese < 0 || m > 99)
        return monthFilePath(m_folder, m_numConto, false, mese, anno);
    QString p = m_modello;
    const auto scrivi = [&p](qsizetype i, int n) {
        p[i] = QChar(u'0' + n / 10);
        p[i + 1] = QChar(u'0' + n % 10);
    };
    // Month 12 of a year ending in 05 writes "12" at m_posMese and "05" over the last two
    // characters, which the name always ends with after its ".".
    scrivi(m_posMese, m);
    scrivi(p.size() - 2, a);
    return p;
}

QString NomeFileSchedaUnica(int n)
{
    // n is written as two digits, unlike the other names, which take the account number string as
    // it stands.
    return base::UnisciPercorso(base::cartelle().CartellaPrimaNota,
                                u"Msc000"_s + base::DueCifre(n) + u".Unc"_s);
}

QString NomeFileSaldi(const QString& numConto, int anno)
{
    return base::UnisciPercorso(base::cartelle().CartellaPrimaNota,
                                u"SLD000"_s + numConto + u'.' + yearDigits(anno));
}

QString NomeFilePrNota(int mese, int anno)
{
    return base::UnisciPercorso(base::cartelle().CartellaPrimaNota,
                                u"PrNota"_s + base::DueCifre(mese) + u'.' + yearDigits(anno));
}

QString NomeFileAppuntiScheda()
{
    return base::UnisciPercorso(base::cartelle().CartellaScambio, u"SchedaPn.tmp"_s);
}

}  // namespace cashbook
