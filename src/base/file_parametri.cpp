#include "base/file_parametri.h"

#include "base/avvio.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace base {

namespace {

constexpr int kTentativi = 4;

QString testoDa(std::u16string_view v)
{
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}
constexpr int kMaxRigheSalto = 1001;

// One attempt at reading a whole parameter file. An empty file is never a complete
// parameter file (it is what a cut-short write leaves), so it counts as not read.
bool leggiFile(const QString& nome, QStringList& righe)
{
    QFile f(platform::findExistingPath(nome));
    const int code = openWithIoCode(f, QIODevice::ReadOnly);
    if (!ControllaIOLettura(nome, code))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        ScriviErrDebug(u"@ read "_s + nome + u" Errore IO "_s, 31);
        return false;
    }
    if (bytes.isEmpty())
        return false;
    righe = platform::splitCp1252Lines(bytes);
    return true;
}

bool leggiConTentativi(const QString& nome, QStringList& righe)
{
    for (int i = 0; i < kTentativi; ++i) {
        if (leggiFile(nome, righe))
            return true;
    }
    return false;
}

int cifraSv()
{
    const auto& fn = statoFileParametri().cifraCasuale;
    const int c = fn ? fn() : int(QRandomGenerator::global()->bounded(10));
    return qBound(0, c, 9);
}

// The "Old" and "Sv" copies; a copy that fails is ignored.
void copieSicurezza(const QString& reale)
{
    CopiaFile(reale, CambiaEstensione(reale, u"Old"_s));
    CopiaFile(reale, CambiaEstensione(reale, u"Sv"_s + QString::number(cifraSv())));
}

}  // namespace

StatoFileParametri& statoFileParametri()
{
    static const platform::StateReset reset{[] { statoFileParametri() = {}; }};
    static StatoFileParametri s;
    return s;
}

QString LettoreParametri::LeggiTesto()
{
    const int i = m_pos++;
    return i < m_righe.size() ? m_righe.at(i) : QString();
}

int LettoreParametri::LeggiIntero()
{
    return TestoInInteroErr(LeggiTesto(), m_datiErrati);
}

double LettoreParametri::LeggiReale()
{
    return ConvertiNumero(LeggiTesto(), m_datiErrati);
}

bool LettoreParametri::LeggiBool()
{
    return LeggiIntero() > 0;
}

bool LettoreParametri::LeggiBoolNeg()
{
    return LeggiIntero() == 0;
}

void LettoreParametri::SaltaAFineDati()
{
    const QString fine = testoDa(FineDati);
    for (int n = 0; n < kMaxRigheSalto; ++n) {
        if (LeggiTesto() == fine)
            return;
    }
}

void ScrittoreParametri::ScriviTesto(const QString& v)
{
    // Twice: a blank beside a control character at an end goes too, so that a text read
    // back is written the same at every save.
    m_righe.append(TestoPulito(TestoPulito(v)));
}

void ScrittoreParametri::ScriviIntero(int v)
{
    m_righe.append(InteroOVuoto(v));
}

void ScrittoreParametri::ScriviReale(double v)
{
    // The plain form fails for too many digits ("Errore..." for a line of "1e30") and drifts
    // beyond the digits a double holds, so that each save would write another number. Then
    // the value is taken at the 15 digits of the exponent form, in plain form when that
    // reads back to itself, else in the exponent form, which the reader takes too.
    const auto stabile = [](const QString& testo) {
        double letto = 0;
        return TestoInNumeroOk(TogliSeparatoriMigliaia(testo), letto, 30) &&
               FormattaSenzaMigliaia(letto) == testo;
    };
    QString testo = FormattaSenzaMigliaia(v);
    if (std::isfinite(v) && !stabile(testo)) {
        const QString esponente = RealeInEsponente(v);
        bool errore = false;
        const QString piano = FormattaSenzaMigliaia(ConvertiNumero(esponente, errore));
        testo = !errore && stabile(piano) ? piano : esponente;
    }
    m_righe.append(testo);
}

void ScrittoreParametri::ScriviBool(bool v)
{
    m_righe.append(v ? u"1"_s : QString());
}

void ScrittoreParametri::ScriviBoolNeg(bool v)
{
    m_righe.append(v ? QString() : u"1"_s);
}

void ScrittoreParametri::ScriviFineDati(int n)
{
    for (int i = 0; i < n; ++i)
        m_righe.append(QString());
    m_righe.append(testoDa(FineDati));
}

QString RealeInEsponente(double x)
{
    if (!std::isfinite(x))
        x = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", x);
    // buf: [-]d.ddddddddddddddE±xx[x]; the exponent takes four digits.
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'E');
    const QString mantissa = s.left(e);
    const QChar segno = s.at(e + 1);
    const QString esponente = s.mid(e + 2).rightJustified(4, u'0');
    return (mantissa.startsWith(u'-') ? QString() : u" "_s) + mantissa + u'E' + segno + esponente;
}

bool ApriFileParametri(LettoreParametri& f, bool& caricatoOk, const QString& nome, bool avvisa)
{
    QStringList righe;
    caricatoOk = leggiConTentativi(nome, righe);
    if (caricatoOk) {
        f = LettoreParametri(std::move(righe));
        return true;
    }
    const bool vecchio = leggiConTentativi(CambiaEstensione(nome, u"Old"_s), righe);
    if (vecchio) {
        f = LettoreParametri(std::move(righe));
        return true;
    }
    if (avvisa && statoAvvio().StatoDInstall == 1)
        MessaggioTrPiuTr(u"Attenzione! File parametri \""_s, NomeBaseFile(nome),
                         u"\" non trovato"_s);
    f = LettoreParametri();
    return false;
}

bool FileParametriPresente(const QString& nome)
{
    const auto pieno = [](const QString& n) {
        const QFileInfo info(platform::findExistingPath(n));
        return info.isFile() && info.size() > 0;
    };
    return pieno(nome) || pieno(CambiaEstensione(nome, u"Old"_s));
}

bool RiscriviFileParametri(const ScrittoreParametri& f, bool copie, const QString& nome)
{
    // A relative name means the folders are not set yet: never write into the
    // process's working folder.
    if (QDir::isRelativePath(nome))
        return false;
    const QString reale = platform::findExistingPath(nome);
    if (copie)
        copieSicurezza(reale);
    const QByteArray bytes = platform::joinCp1252Lines(f.righe());
    for (int i = 0; i < kTentativi; ++i) {
        const bool scritto = bool(platform::writeWholeFile(reale, bytes));
        // The rewrite's result goes through the read check, as an open for reading does:
        // a failure is logged with the system's own code, and early rewrites reach the
        // start log.
        if (ControllaIOLettura(nome,
                               scritto ? 0 : codiceIoDaErrno(platform::lastSaveError(), reale)))
            return true;
    }
    return false;
}

void CopiaSicurezzaFile(const QString& nome)
{
    const QString reale = platform::findExistingPath(nome);
    if (QFileInfo(reale).isFile())
        copieSicurezza(reale);
}

void ScriviFileUnaRiga(const QString& riga, const QString& nome)
{
    if (QDir::isRelativePath(nome))
        return;
    (void)platform::writeTextLines(platform::findExistingPath(nome), {riga});
}

bool CopiaFile(const QString& origine, const QString& destinazione)
{
    const QString sorgente = platform::findExistingPath(origine);
    const QFileInfo info(sorgente);
    if (!info.isFile())
        return false;
    const QDateTime modificato = info.lastModified();
    const QString meta = platform::findExistingPath(destinazione);
    if (info.canonicalFilePath() == QFileInfo(meta).canonicalFilePath())
        return false;
    if (!platform::copyWholeFile(sorgente, meta))
        return false;
    QFile copia(meta);
    if (copia.open(QIODevice::ReadWrite))
        copia.setFileTime(modificato, QFileDevice::FileModificationTime);
    return true;
}

void CopiaFileSalva(const QString& origine, const QString& destinazione)
{
    CopiaFile(origine, destinazione);
    const QString estensione = Maiuscolo(TogliSpazi(EstensioneFile(origine)));
    for (const QString& e : {u"Arc"_s, u"Dat"_s, u"Key"_s, u"Rec"_s, u"Tab"_s}) {
        if (estensione == e.toUpper()) {
            QString gemella = e;
            gemella[2] = u'-';
            CopiaFile(origine, CambiaEstensione(destinazione, gemella));
        }
    }
}

}  // namespace base
