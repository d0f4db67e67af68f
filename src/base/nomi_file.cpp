/*
 * Builds, splits and edits folder and file-name texts, and runs file operations on them. Every
 * join goes through EspandiCartellaDati, so a folder starting with "." resolves under
 * CartellaDati, and joinExpanded supplies the separator and the "Temp" fallback. The extension
 * routines share PosizioneEstensione, which looks only at the part after the last separator or
 * ':'. File operations find existing files through platform::findExistingPath. The size and date
 * queries go through firstMatch, which also takes '*' and '?' patterns.
 */
#include "base/nomi_file.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;

namespace base {

namespace {

bool isSep(QChar c)
{
    return platform::isPathSeparator(c);
}

bool endsWithSep(const QString& s)
{
    return !s.isEmpty() && isSep(s.back());
}

bool startsWithSep(const QString& s)
{
    return !s.isEmpty() && isSep(s.front());
}

/// 0-based index where the file-name part starts: after the last separator or ':'.
qsizetype fileNameStart(const QString& path)
{
    // Scans from the end, so "C:\a\b.txt" gives 5 and "C:x" gives 2; a text with neither gives 0,
    // the whole text being the name.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSep(path[i]) || path[i] == u':')
            return i + 1;
    }
    return 0;
}

/// The join of a folder already expanded; warnFolder is the folder named in the warning.
QString joinExpanded(const QString& cartella, const QString& nome, const QString& warnFolder)
{
    QString n = nome;
    if (StringaVuota(n)) {
        AvvisoTrPiu(u"Nome File Vuoto \""_s, warnFolder + u'"');
        n = u"Temp"_s;
    }
    // A folder gets '/' only when it does not already end with a separator, so "Dati/" and "Dati"
    // both give one separator before the name.
    if (!cartella.isEmpty())
        return endsWithSep(cartella) ? cartella + n : cartella + u'/' + n;
    // With no folder, a name holding ':' or starting with a separator is taken as a full path; any
    // other name lands in the data folder through PercorsoDati.
    if (n.contains(u':') || startsWithSep(n))
        return n;
    return PercorsoDati(n);
}

/// The first existing file matching the name, which may hold the wildcards '*' and '?'
/// in its file-name part; compared without case.
QFileInfo firstMatch(const QString& nome)
{
    // A blank name matches nothing.
    if (StringaVuota(nome))
        return {};
    const QString path = platform::toInternalPath(nome);
    const qsizetype start = fileNameStart(path);
    const QString pattern = path.mid(start);
    // Without wildcards the name must be an existing file: a folder of that name gives an empty
    // QFileInfo.
    if (!pattern.contains(u'*') && !pattern.contains(u'?')) {
        const QFileInfo info(platform::findExistingPath(path));
        return info.isFile() ? info : QFileInfo();
    }
    const QString folder = path.left(start);
    // A pattern with no folder part is listed in the current directory; entries are sorted by name
    // without case and include hidden and system files, so the alphabetically first match wins.
    const QDir dir(folder.isEmpty() ? u"."_s : platform::findExistingPath(folder));
    const QFileInfoList found = dir.entryInfoList(
        {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    return found.isEmpty() ? QFileInfo() : found.first();
}

}  // namespace

QString UnisciPercorso(const QString& cartella, const QString& nome)
{
    // The unexpanded folder is passed on so the empty-name warning shows the folder as the caller
    // wrote it.
    return joinExpanded(EspandiCartellaDati(cartella), nome, cartella);
}

QString UnisciPercorsoOVuoto(const QString& cartella, const QString& nome)
{
    if (StringaVuota(nome))
        return {};
    return UnisciPercorso(cartella, nome);
}

QString UnisciNomeNudo(const QString& cartella, const QString& nome)
{
    // Only separators count here: "C:x.dat" has none and is still joined to the folder.
    if (std::any_of(nome.cbegin(), nome.cend(), isSep))
        return nome;
    return UnisciPercorso(cartella, nome);
}

QString UnisciNomeFile(const QString& cartella, const QString& percorso)
{
    return UnisciPercorso(cartella, NomeFileDaPercorso(percorso));
}

QString UnisciCambiaEstensione(const QString& cartella, const QString& nome,
                               const QString& estensione)
{
    return UnisciPercorso(cartella, NomeBaseFile(nome) + u'.' + estensione);
}

QString UnisciCartella(const QString& cartella, const QString& nome)
{
    // An empty folder leaves the name as it is: no data folder is put in front, unlike
    // UnisciPercorso.
    if (cartella.isEmpty())
        return nome;
    return ConBarraFinale(cartella) + nome;
}

QString PercorsoProgramma(const QString& nome)
{
    return UnisciCartella(cartelle().CartellaProgramma, nome);
}

QString PercorsoAltri(const QString& nome)
{
    return UnisciCartella(cartelle().CartellaAltri, nome);
}

QString PercorsoTmp(const QString& nome)
{
    return UnisciCartella(cartelle().CartellaTmp, nome);
}

QString PercorsoDati(const QString& nome)
{
    return UnisciCartella(cartelle().CartellaDati, nome);
}

QString PercorsoSys(const QString& nome)
{
    return UnisciCartella(cartelle().CartellaDatiSys, nome);
}

QString UnisciSottocartella(const QString& cartella, const QString& sotto)
{
    // An empty folder means the data folder. A '/' is added only when both parts are non-empty and
    // neither has a separator at the joint, so "Dati/" + "Pdf" and "Dati" + "/Pdf" each give one
    // separator.
    const QString base = CartellaODati(cartella);
    if (base.isEmpty() || sotto.isEmpty() || endsWithSep(base) || startsWithSep(sotto))
        return base + sotto;
    return base + u'/' + sotto;
}

QString CartellaPdf(const QString& cartella)
{
    return UnisciSottocartella(cartella, u"Pdf"_s);
}

QString CartellaXml(const QString& cartella)
{
    return UnisciSottocartella(cartella, u"Xml"_s);
}

QString CartellaDocPdf(const QString& cartella)
{
    return UnisciSottocartella(cartella, u"DocPdf"_s);
}

QString ConBarraFinale(const QString& cartella)
{
    // An empty text stays empty rather than becoming the root "/".
    if (cartella.isEmpty() || endsWithSep(cartella))
        return cartella;
    return cartella + u'/';
}

QString ConBarraFinaleMaiuscolo(const QString& cartella)
{
    return ConBarraFinale(MaiuscoloPulito(cartella));
}

QString EspandiCartellaDati(const QString& testo)
{
    // Only a leading '.' triggers expansion: ".Archivi" becomes CartellaDati joined with
    // "Archivi", the form RendiRelativo produces. At most 1000 characters after the dot are kept.
    if (!testo.startsWith(u'.'))
        return testo;
    const QString resto = testo.mid(1, 1000);
    // "." alone is the data folder itself, not a file "Temp" in it.
    if (StringaVuota(resto))
        return cartelle().CartellaDati;
    // The data folder is not expanded again: one that started with "." would recurse.
    return joinExpanded(cartelle().CartellaDati, resto, cartelle().CartellaDati);
}

QString CartellaODati(const QString& cartella)
{
    // Blank counts as missing, so a folder of only spaces also gives the data folder.
    if (StringaVuota(cartella))
        return cartelle().CartellaDati;
    return EspandiCartellaDati(cartella);
}

QString CartellaDiFileODati(const QString& cartella, const QString& file)
{
    // A non-blank file wins: its own folder is used and cartella is ignored.
    if (StringaPiena(file))
        return CartellaDiFile(file);
    return CartellaODati(cartella);
}

QString CartellaSys()
{
    return CartellaODati(cartelle().CartellaDatiSys);
}

QString CartellaOAltra(const QString& prima, const QString& seconda)
{
    // The test uses the expanded folder but returns prima unexpanded, so a "."-relative text stays
    // relative.
    const QString espansa = EspandiCartellaDati(prima);
    if (!espansa.isEmpty() && QFileInfo(platform::findExistingPath(espansa)).isDir())
        return prima;
    return seconda;
}

QString CartellaPadre(const QString& percorso)
{
    const QString t = TogliSpazi(percorso);
    // The search starts one before the last character, so a trailing separator is skipped: "/a/b/"
    // and "/a/b" both give "/a/". The result keeps its separator; a text with no separator gives
    // an empty text.
    for (qsizetype i = t.size() - 2; i >= 0; --i) {
        if (isSep(t[i]))
            return t.left(i + 1);
    }
    return {};
}

QString RendiRelativo(const QString& percorso, bool relativo)
{
    if (!relativo)
        return percorso;
    // The prefix test runs on the internal-path forms, without case, against the data folder
    // closed by a separator; the rest is then cut from percorso by the same length. With data
    // folder "/dati", "/DATI/Arch/x.dat" gives ".Arch/x.dat", and "/dati/" itself gives an empty
    // text.
    const QString dati = ConBarraFinale(platform::toInternalPath(cartelle().CartellaDati));
    // Without a data folder every path would look relative to it.
    if (dati.isEmpty())
        return percorso;
    const QString p = platform::toInternalPath(percorso);
    if (!Maiuscolo(p).startsWith(Maiuscolo(dati)))
        return percorso;
    const QString resto = TogliSpazi(percorso.mid(dati.size()));
    if (resto.isEmpty())
        return {};
    // A separator left at the start of the rest is dropped, so the dot takes its place.
    if (startsWithSep(resto))
        return u'.' + resto.mid(1);
    return u'.' + resto;
}

QString PercorsoRelativo(const QString& percorso)
{
    return RendiRelativo(percorso, true);
}

int PosizioneEstensione(const QString& nome)
{
    // Only the file-name part: a dot in a folder name is no extension.
    const qsizetype start = fileNameStart(nome);
    const QStringView t = QStringView(nome).mid(start);
    const qsizetype n = t.size();
    const qsizetype f = t.indexOf(u'.') + 1;  // 1-based, 0 when absent
    // Only a dot among the last seven positions counts, or the first dot when it lies later still.
    // So the extension is the text after the last dot with at most seven characters after it. For
    // names longer than 1007 characters the window starts at position 1000 instead.
    const qsizetype basso = std::max<qsizetype>(f, std::min<qsizetype>(n - 7, 1000));
    // "a.b.txt" gives 4; "x.backup1234" gives 0, its only dot having ten characters after it;
    // ".profile" gives 1. Adding start turns the position back into one within the whole text.
    for (qsizetype i = n; i > basso; --i) {
        if (t[i - 1] == u'.')
            return int(start + i);
    }
    if (basso >= 1 && t[basso - 1] == u'.')
        return int(start + basso);
    return 0;
}

QString EstensioneFile(const QString& nome)
{
    const int p = PosizioneEstensione(nome);
    // p is 1-based, so mid(p) starts just after the dot; at most 100 characters are returned.
    return p == 0 ? QString() : nome.mid(p, 100);
}

QString EstensioneODefault(const QString& nome, const QString& predefinita)
{
    const QString e = EstensioneFile(nome);
    return e.isEmpty() ? predefinita : e;
}

QString TogliEstensione(const QString& nome)
{
    const int p = PosizioneEstensione(nome);
    // left(p - 1) drops the dot and everything after it; ".profile" becomes empty.
    return p == 0 ? nome : nome.left(p - 1);
}

QString CambiaEstensione(const QString& nome, const QString& estensione)
{
    if (StringaVuota(nome))
        return {};
    return TogliEstensione(nome) + u'.' + estensione;
}

QString AggiungiEstensione(const QString& nome, const QString& estensione)
{
    // A name whose extension is too long for PosizioneEstensione counts as having none:
    // "x.backup1234" with "dat" becomes "x.backup1234.dat".
    if (nome.isEmpty() || PosizioneEstensione(nome) != 0)
        return nome;
    return nome + u'.' + estensione;
}

QString SostituisciEstensione(const QString& nome, const QString& estensione)
{
    // Any last dot of the file-name part, however long the extension.
    const qsizetype start = fileNameStart(nome);
    // The last dot anywhere is found; one lying before start belongs to a folder name and leaves
    // the whole text as the base.
    const qsizetype dot = nome.lastIndexOf(u'.');
    const QString base = dot >= start ? nome.left(dot) : nome;
    return base + u'.' + estensione;
}

QString NomeFileDaPercorso(const QString& percorso)
{
    return percorso.mid(fileNameStart(percorso));
}

QString NomeBaseFile(const QString& percorso)
{
    return TogliEstensione(NomeFileDaPercorso(percorso));
}

QString CartellaDiFile(const QString& percorso)
{
    // i is the index of the last separator or ':'. The results are "/a" for "/a/b.txt", "/" for
    // "/b.txt", "C:\" for "C:\b.txt" and "C:" for "C:b.txt". A name with no folder part gives an
    // empty text.
    const qsizetype i = fileNameStart(percorso) - 1;
    if (i < 0)
        return {};
    // A root ("/", "C:\") keeps its separator.
    if (i > 0 && isSep(percorso[i]) && !isSep(percorso[i - 1]) && percorso[i - 1] != u':')
        return percorso.left(i);
    return percorso.left(i + 1);
}

QString AccorciaNomeFile(const QString& percorso, int n)
{
    // Only the file-name part is returned; the folder is dropped even when the name already fits.
    const QString nome = NomeFileDaPercorso(percorso);
    if (nome.size() <= n)
        return nome;
    const int p = PosizioneEstensione(nome);
    // A name without extension is simply cut: no lone dot at its end.
    if (p == 0)
        return nome.left(std::max(n, 0));
    const QString estensione = nome.mid(p);
    const QString base = nome.left(p - 1);
    // The extension is kept and the base cut: "documento.txt" with n 8 leaves 8 - 3 - 1 = 4 base
    // characters, "docu.txt".
    return base.left(std::max<qsizetype>(n - estensione.size() - 1, 0)) + u'.' + estensione;
}

bool StessoNomeFile(const QString& a, const QString& b)
{
    // Both sides go through MaiuscoloPulito and toInternalPath, so case and the kind of separator
    // do not make two names differ.
    return platform::toInternalPath(MaiuscoloPulito(a)) ==
           platform::toInternalPath(MaiuscoloPulito(b));
}

void CancellaFile(const QString& nome)
{
    if (StringaVuota(nome))
        return;
    const QString p = platform::findExistingPath(nome);
    const QFileInfo info(p);
    // Folders are left alone even when the name matches one.
    if (info.exists() && !info.isDir())
        QFile::remove(p);
}

bool RinominaFile(const QString& vecchio, const QString& nuovo)
{
    if (StringaVuota(vecchio) || StringaVuota(nuovo))
        return false;
    // A rename that would only change case is refused, as the two names compare equal without
    // case.
    if (platform::toInternalPath(Maiuscolo(vecchio)) == platform::toInternalPath(Maiuscolo(nuovo)))
        return false;
    const QString da = platform::findExistingPath(vecchio);
    if (!QFileInfo::exists(da))
        return false;
    const QString dato = platform::toInternalPath(nuovo);
    // The target is looked up without case, so an existing "X.DAT" is the file a rename to "x.dat"
    // replaces.
    const QString esistente = platform::findExistingPath(dato);
    const bool sostituisce = QFileInfo::exists(esistente);
    // rename(2) replaces an existing target in one step: it is never left missing.
    const QString a = sostituisce ? esistente : dato;
    if (std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) != 0)
        return false;
    // The replaced file had the name in another case: give the file the case asked for.
    if (a != dato)
        QFile::rename(a, dato);
    return true;
}

bool CambiaEstensioneFile(const QString& nome, const QString& estensione)
{
    return RinominaFile(nome, CambiaEstensione(nome, estensione));
}

bool CopiaFileTesto(const QString& origine, const QString& destinazione)
{
    // Copying a file onto itself is refused before either file is read.
    if (StessoNomeFile(origine, destinazione) || StringaVuota(origine) ||
        StringaVuota(destinazione))
        return false;
    QStringList righe;
    // The whole source is read before the target is written, so a read failure leaves the target
    // untouched.
    if (!platform::readTextLines(platform::findExistingPath(origine), righe))
        return false;
    return bool(platform::writeTextLines(platform::findExistingPath(destinazione), righe));
}

qint32 DimensioneFile(const QString& nome)
{
    // A file of 3000000000 bytes reports 2147483647.
    const QFileInfo info = firstMatch(nome);
    if (!info.exists())
        return 0;
    // Sizes beyond 32 bits are clamped, never wrapped to a negative value.
    return qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
}

QDateTime DataOraFile(const QString& nome)
{
    const QFileInfo info = firstMatch(nome);
    if (!info.exists())
        return {};
    return info.lastModified();
}

QString DataFileTesto(const QString& nome)
{
    const QDateTime d = DataOraFile(nome);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

QString DataOraPerFile(bool giornoPrima)
{
    const QDateTime ora = QDateTime::currentDateTime();
    // Date and time parts are separated by '-' and blanks so the text can stand in a file name;
    // giornoPrima puts the day first.
    return SoloCaratteriNome(
        ora.toString(giornoPrima ? u"dd-MM-yyyy HH-mm-ss zzz"_s : u"yyyy-MM-dd HH-mm-ss zzz"_s));
}

QString FilePaginaAiuto(const QString& file, const QString& argomento)
{
    // File "/prog/Clienti.frm" with argomento "Stampa" gives "/prog/Visualizza_Stampa
    // _Clienti.html". A file without a folder puts the page in the data folder through
    // joinExpanded.
    QString nome = u"Visualizza_"_s;
    if (!argomento.isEmpty())
        nome += argomento + u" _"_s;
    nome += NomeBaseFile(file) + u".html"_s;
    return UnisciPercorso(CartellaDiFile(file), nome);
}

}  // namespace base
