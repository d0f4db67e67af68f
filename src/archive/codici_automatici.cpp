/*
 * Hands out automatic numeric codes and EAN barcodes for archive records. The numeric code comes
 * either from a counter or from the highest code already in the list. The barcode comes from a
 * counter advanced until its check digit is valid. Both counters live in arc.DAT. In multi-user
 * mode each counter also lives in a per-archive file, read and rewritten while a sibling .lck file
 * is locked, so stations never hand out the same value. The counter file is a single raw line
 * parsed and formatted through kContatore.
 */
#include "archive/codici_automatici.h"

#include "archive/campi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

QString percorsoContatore(const RecArchivio& arc, const QString& prefisso)
{
    return platform::findExistingPath(base::UnisciPercorso(
        base::cartelle().CartellaArchivi,
        prefisso + base::ZeriASinistra(QString::number(arc.NUMARCH), 3) + u".dat"_s));
}

using namespace base::righe;
using enum base::TipoRiga;

// The counter, in the shortest form that reads back the same (a point or a comma before the
// decimals); a line that is not a number reads 0.
constexpr base::Valore contatore()
{
    base::Valore v;
    v.testoDi = [](const void* o, int) {
        // Up to 15 significant digits, so a whole-number counter reads back unchanged.
        return QString::number(base::oggetto<double>(o), 'g', 15);
    };
    v.impostaTestoDi = [](void* o, int, const QString& s) {
        bool ok = false;
        // A comma is accepted as the decimal separator. An unparsable or infinite value becomes 0.
        const double x = QString(s).trimmed().replace(u',', u'.').toDouble(&ok);
        base::oggetto<double>(o) = ok && std::isfinite(x) ? x : 0;
    };
    return v;
}

const base::RigaParametri kContatore[] = {
    riga(Grezzo, contatore()),
};

/// The counter in the file; 0 when the file is missing or its line is not a number.
double leggiContatore(const QString& percorso, const QString& etichetta)
{
    QFile f(percorso);
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    // A file that cannot be opened is reported and reads as 0, which callers treat as "no
    // counter".
    if (!base::ControllaIOLettura(etichetta + u" >>> "_s + percorso, codice))
        return 0;
    return parseContatore(f.readAll());
}

bool scriviContatore(const QString& percorso, double valore, const QString& etichetta)
{
    const platform::Result r = platform::writeWholeFile(percorso, formatContatore(valore));
    if (r.ok)
        return true;
    (void)base::ControllaIOScrittura(etichetta, QFileInfo(percorso).absoluteDir().exists() ? 5 : 3);
    base::MostraErrore(u"Codice automatico non assegnato: contatore "_s + percorso +
                       u" non salvato ("_s + r.message + u')');
    return false;
}

/// Holds the counter file's lock for one read-modify-write between workstations.
bool bloccaContatore(platform::FileLock& blocco, const QString& percorso)
{
    const QByteArray postazione = QByteArray::number(base::impostazioni().NumPostazione);
    // Waits up to lockWaitMs and records this station's number with the lock.
    const auto esito = blocco.tryLock(statoCodiciAutomatici().lockWaitMs, postazione);
    if (esito == platform::FileLock::Outcome::Taken)
        return true;
    base::ScriviErrDebug(u"@ lock "_s + blocco.path() + u" Errore IO "_s, 32);
    base::MostraErrore(u"Codice automatico non assegnato: contatore "_s + percorso +
                       u" occupato"_s);
    return false;
}

QString percorsoBlocco(const QString& percorso)
{
    return base::TogliEstensione(percorso) + u".lck"_s;
}

bool inIntervalliEan(double x)
{
    // Counters outside the 8-digit and 13-digit ranges are refused, so an increment stays within
    // its digit count.
    return (x >= 10'000'000.0 && x <= 99'999'998.0) ||
           (x >= 1'000'000'000'000.0 && x <= 9'999'999'999'998.0);
}

}  // namespace

double parseContatore(QByteArrayView bytes)
{
    double valore = 0;
    (void)base::LeggiBytes(kContatore, bytes, valore);
    return valore;
}

QByteArray formatContatore(double valore)
{
    return base::BytesTabella(kContatore, valore);
}

StatoCodiciAutomatici& statoCodiciAutomatici()
{
    static const platform::StateReset reset{[] { statoCodiciAutomatici() = {}; }};
    static StatoCodiciAutomatici s;
    return s;
}

QString PercorsoContatoreCodiceBarre(const RecArchivio& arc)
{
    return percorsoContatore(arc, u"CodNumProg_"_s);
}

QString PercorsoContatoreCodiceNumerico(const RecArchivio& arc)
{
    return percorsoContatore(arc, u"CodBarProg_"_s);
}

double MassimoCodiceNumerico(RecArchivio& arc, int lunghezzaMax)
{
    const int pos = arc.DAT.NUMC_CODICE_AUT;
    if (!PosizioneValida(pos, arc.Arita))
        return 0;
    // Lengths outside 2-12 fall back to 12.
    if (lunghezzaMax < 2 || lunghezzaMax > 12)
        lunghezzaMax = 12;
    double massimo = 0;
    std::int64_t passi = 0;
    for (ELEM* e = arc.PE; e && passi < 2000007; e = e->Psucc, ++passi) {
        // Each element's code is parsed once and cached in NumCodAuto. A code longer than
        // lunghezzaMax, or one that is not a number, counts as 1.
        if (e->NumCodAuto <= 0) {
            const QString cifre =
                base::NumeroIniziale(platform::decodeCp1252(TestoCampoPosElemGrezzo(&arc, e, pos)));
            double v = 0;
            if (cifre.size() <= lunghezzaMax && base::TestoInNumeroOk(cifre, v, 1))
                e->NumCodAuto = v;
            if (e->NumCodAuto <= 0)
                e->NumCodAuto = 1;
        }
        massimo = std::max(massimo, e->NumCodAuto);
    }
    // An empty list yields 1.
    return massimo + 1;
}

double ProssimoCodiceNumerico(RecArchivio& arc, int lunghezzaMax)
{
    if (!PosizioneValida(arc.DAT.NUMC_CODICE_AUT, arc.Arita))
        return 0;
    if (!arc.DAT.CodiceNumProgOk)
        return MassimoCodiceNumerico(arc, lunghezzaMax);
    const bool multiutente = base::impostazioni().MultiutenteOk;
    const QString percorso = PercorsoContatoreCodiceNumerico(arc);
    platform::FileLock blocco(percorsoBlocco(percorso));
    double& contatore = arc.DAT.Ultm_NumProg;
    const double prima = contatore;
    // In multi-user mode the file's value replaces the in-memory counter while the lock is held.
    if (multiutente) {
        if (!bloccaContatore(blocco, percorso))
            return 0;
        contatore = leggiContatore(percorso, u"Load_CodiceNumProg"_s);
    }
    // For example, a counter of 41 gives 42. A counter of 0 or less falls back to a scan of the
    // list.
    if (contatore > 0.1)
        contatore += 1;
    else
        contatore = MassimoCodiceNumerico(arc, lunghezzaMax);
    if (multiutente && !scriviContatore(percorso, contatore, u"Save_CodiceNumProg"_s)) {
        // A failed write restores the previous counter and returns 0, so no code is handed out.
        contatore = prima;
        return 0;
    }
    return contatore;
}

bool ProssimoCodiceBarre(RecArchivio& arc)
{
    if (!arc.DAT.InsCodBarAutoOk || !PosizioneValida(arc.DAT.NumCCodBarAuto, arc.Arita))
        return false;
    const bool multiutente = base::impostazioni().MultiutenteOk;
    const QString percorso = PercorsoContatoreCodiceBarre(arc);
    platform::FileLock blocco(percorsoBlocco(percorso));
    double& contatore = arc.DAT.UltimoCodBar;
    const double prima = contatore;
    if (multiutente) {
        if (!bloccaContatore(blocco, percorso))
            return false;
        const double letto = leggiContatore(percorso, u"Load_CodiceBarre"_s);
        // Only a positive file value replaces the in-memory one.
        if (letto >= 0.1)
            contatore = letto;
    }
    if (!inIntervalliEan(contatore))
        return false;
    // Increments until the last digit is a valid check digit, at most 100 times. For example, from
    // 12345670 the first valid value is 12345687.
    for (int prova = 0; prova < 100; ++prova) {
        contatore += 1;
        if (EanNumeroValido(contatore))
            break;
    }
    const bool valido = EanNumeroValido(contatore);
    // Restoring the old counter on a failed write keeps this station from skipping a value.
    if (valido && multiutente && !scriviContatore(percorso, contatore, u"Save_CodiceBarre"_s)) {
        contatore = prima;
        return false;
    }
    return valido;
}

bool EanValido(const QString& testo)
{
    const QString t = testo.left(24);
    const qsizetype n = t.size();
    if (n != 8 && n != 13)
        return false;
    // The weight 3 falls on odd positions of an EAN-8 and on even ones of an EAN-13.
    const qsizetype pariPerTre = n == 13 ? 1 : 0;
    int somma = 0;
    for (qsizetype i = 0; i < n - 1; ++i) {
        // Each character's code minus that of '0' gives its digit.
        const int cifra = int(t.at(i).unicode()) - 48;
        somma += (i % 2 == pariPerTre) ? 3 * cifra : cifra;
    }
    // The outer +10 and %10 keep the result between 0 and 9 even when somma is negative.
    const int controllo = ((10 - somma % 10) % 10 + 10) % 10;
    return int(t.at(n - 1).unicode()) - 48 == controllo;
}

bool EanNumeroValido(double x)
{
    // Rounded to a whole number and written without decimals, so 12345670.0 is checked as
    // "12345670".
    return EanValido(QString::number(std::nearbyint(x), 'f', 0));
}

}  // namespace archive
