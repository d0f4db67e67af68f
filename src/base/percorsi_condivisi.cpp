/*
 * Builds the paths of shared program files: help files and helper programs under the Altri folder,
 * temporary files, server and exchange folders, and settings files named with a company suffix.
 * Most functions join a fixed name onto a folder from cartelle(), impostazioni() or a path helper,
 * and many look the result up through platform::findExistingPath so that a differently cased file
 * still matches. The unit state kept here is StatoPercorsiCondivisi, whose StatoVersStore caches a
 * single file check. SuffissoAzienda reads impostazioni().NumAzienda on every call, so names built
 * after that setting changes follow it at once.
 */
#include "base/percorsi_condivisi.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// Help files come with data folders copied from Windows: found whatever their case.
QString inHelp(const QString& nome)
{
    return platform::findExistingPath(PercorsoAltri(u"Help/"_s + nome));
}
QString inHelpP(const QString& nome)
{
    return platform::findExistingPath(PercorsoAltri(u"Help_p/"_s + nome));
}

}  // namespace

StatoPercorsiCondivisi& statoPercorsiCondivisi()
{
    // The lambda calls this function again only when the reset runs, after both statics exist, and
    // assigns a default-constructed state.
    static const platform::StateReset reset{[] { statoPercorsiCondivisi() = {}; }};
    static StatoPercorsiCondivisi stato;
    return stato;
}

QString PrefissoProgramma()
{
    return u"K_"_s;
}

QString SuffissoAzienda()
{
    const int n = impostazioni().NumAzienda;
    // NumAzienda 0 or below gives no suffix. Any higher value gives '_' followed by InteroInCifre2
    // of the number plus one, so NumAzienda 1 uses InteroInCifre2(2).
    if (n <= 0)
        return {};
    return u'_' + InteroInCifre2(n + 1);
}

// Altri folder

QString PercorsoHelp(const QString& nome)
{
    return inHelp(nome);
}

QString PercorsoHelpP(const QString& nome)
{
    return inHelpP(nome);
}

QString PercorsoRtfHelp(const QString& nome, int n)
{
    // nome "Guida" with n 3 looks up "Guida" + InteroInCifre2(3) + ".rtf" in Help.
    return inHelp(nome + InteroInCifre2(n) + u".rtf"_s);
}

QString PercorsoMemoCerca(int tipo)
{
    QString parola;
    switch (tipo) {
        case 1:
            parola = u"SysFat_"_s;
            break;
        case 2:
            parola = u"SysDet_"_s;
            break;
        case 3:
            parola = u"DatSyS_"_s;
            break;
        case 4:
            parola = u"SysArc_"_s;
            break;
        // An unknown tipo leaves the word empty, giving "Memo_Cerca_K_SyS.txt".
        default:
            break;
    }
    return inHelpP(u"Memo_Cerca_"_s + parola + PrefissoProgramma() + u"SyS.txt"_s);
}

QString PercorsoZint()
{
    return inHelp(u"zint.exe"_s);
}

QString PercorsoDatiQRC()
{
    return inHelp(u"DatiQRC.txt"_s);
}

QString PercorsoImgQRC()
{
    return inHelp(u"ImgQRC.bmp"_s);
}

namespace {

// The first of the names, each also without its ".exe" (a program built for this system),
// that is a file in Altri/Help; else the last name as it is.
QString programmaInHelp(std::initializer_list<QStringView> nomi)
{
    QString ultimo;
    for (const QStringView nome : nomi) {
        ultimo = nome.toString();
        // The name with its last four characters (".exe") dropped is tried first, then the full
        // name.
        for (const QString& n : {ultimo.chopped(4), ultimo}) {
            const QString percorso = inHelp(n);
            if (QFileInfo(percorso).isFile())
                return percorso;
        }
    }
    // When nothing is found, the path of the last name, ".exe" included, is returned even though
    // it is not a file.
    return inHelp(ultimo);
}

}  // namespace

QString PercorsoTeleassistenza()
{
    return programmaInHelp({u"TeamViewerQS.exe", u"TeleassistenzaQS.exe"});
}

QString PercorsoAggiornatore()
{
    return programmaInHelp({u"AggPgm.exe"});
}

QString PercorsoManualePdf()
{
    return inHelpP(u"Manuale.pdf"_s);
}

QString PercorsoDGrafico()
{
    return PercorsoTmp(u"DGrafico.Tmp"_s);
}

QString PercorsoStGraf()
{
    return PercorsoTmp(u"StGraf.tmp"_s);
}

QString PercorsoNoteStGraf(QChar c)
{
    return PercorsoTmp(u"Note"_s + c + u"StGraf.tmp"_s);
}

bool EsisteVersStore()
{
    int& stato = statoPercorsiCondivisi().StatoVersStore;
    // The cache holds 0 when unchecked, 1 when the file is there and 2 when it is not, so the disk
    // is checked once until the state is reset.
    if (stato == 0)
        stato = platform::existsNoCase(PercorsoAltri(u"VersStore.txt"_s)) ? 1 : 2;
    return stato == 1;
}

// Data folders

QString PercorsoDInstall()
{
    return PercorsoDati(u"D_Install.txt"_s);
}

QString PercorsoServer(const QString& nome)
{
    return UnisciPercorso(cartelle().CartellaServer, nome);
}

QString CartellaServerEspansa()
{
    return CartellaODati(cartelle().CartellaServer);
}

QString PercorsoScambio(const QString& nome)
{
    return UnisciPercorso(cartelle().CartellaScambio, nome);
}

QString CartellaScambioEspansa()
{
    return CartellaODati(cartelle().CartellaScambio);
}

QString CartellaFileEdi()
{
    const QString& c = impostazioni().CartellaEdi;
    return c.isEmpty() ? cartelle().CartellaScambio : c;
}

QString CartellaFileCsv()
{
    const QString& c = impostazioni().CartellaCsv;
    return c.isEmpty() ? cartelle().CartellaScambio : c;
}

QString CartellaModuliStampa()
{
    return CartellaODati(cartelle().CartellaParametri);
}

QString CartellaSysUtente()
{
    return CartellaSys();
}

QString PercorsoSysUtente(const QString& nome)
{
    return UnisciCartella(CartellaSysUtente(), nome);
}

QString CartellaDatiUtente()
{
    return cartelle().CartellaDati;
}

// System settings files with the company suffix

QString NomeFileSysAzienda(const QString& nome, const QString& estensione)
{
    // ("Param", "ini") and ("Param", ".ini") give the same file name.
    const QString punto = estensione.startsWith(u'.') ? QString() : u"."_s;
    return UnisciCartella(CartellaSys(), nome + SuffissoAzienda() + punto + estensione);
}

QString NomeFileSysArchivi(const QString& nome, const QString& estensione)
{
    return NomeFileSysAzienda(nome, estensione);
}

QString NomeFileSysUtente(const QString& nome, const QString& estensione)
{
    // Here the extension is appended as given, so any dot must come with it.
    return UnisciCartella(CartellaSysUtente(), nome + SuffissoAzienda() + estensione);
}

QString EspandiPercorsoRelativo(const QString& percorso)
{
    // Only a path starting with '.' is taken as relative to the data folder. That first character
    // is dropped before joining.
    if (!percorso.startsWith(u'.'))
        return percorso;
    QString resto = percorso.mid(1);
    if (impostazioni().SuffissoPercorsiOk) {
        // The suffix goes on the folder's name, before a trailing separator.
        qsizetype fine = resto.size();
        // For "./Archivi/", resto is "/Archivi/". The loop stops before the trailing '/', so the
        // suffix lands after "Archivi".
        while (fine > 0 && platform::isPathSeparator(resto[fine - 1]))
            --fine;
        resto.insert(fine, SuffissoAzienda());
    }
    return UnisciPercorso(cartelle().CartellaDati, resto);
}

QString DescrizioneAzienda()
{
    const QString& nome = impostazioni().NomeAzienda;
    return nome.isEmpty() ? QString() : u"Azienda: "_s + nome;
}

// Other names

QString PrimoFileTrovato(const QString& maschera, const QString& predefinito)
{
    const QString interna = platform::toInternalPath(maschera);
    const qsizetype barra = interna.lastIndexOf(u'/');
    // A mask with no '/' gives barra -1: the folder is empty (searched as ".") and the filter is
    // the whole mask. A mask ending in '/' gives an empty filter and the default.
    const QString cartella = barra >= 0 ? interna.left(barra + 1) : QString();
    const QString filtro = interna.mid(barra + 1);
    if (filtro.isEmpty())
        return predefinito;
    QDir dir(cartella.isEmpty() ? u"."_s : platform::findExistingPath(cartella));
    const QStringList trovati =
        dir.entryList({filtro}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // Only the file name is returned, not its folder. It is the first match sorted by name,
    // ignoring case, with hidden files included.
    return trovati.isEmpty() ? predefinito : trovati.first();
}

bool CreaCartellaSeManca(const QString& cartella)
{
    // A blank or all-space name fails without touching the disk.
    if (TogliSpazi(cartella).isEmpty())
        return false;
    // Made inside the folders that exist in another case, not beside them.
    const QString interna = platform::findExistingPath(platform::toInternalPath(cartella));
    if (QFileInfo(interna).isDir())
        return true;
    // mkpath also creates any missing parent folders.
    return QDir().mkpath(interna);
}

QString dataVersioneFile(const QString& percorso)
{
    const QFileInfo info(platform::findExistingPath(percorso));
    // A missing file gives an empty text instead of a date.
    if (!info.exists())
        return {};
    QDate data = info.lastModified().date();
    // The release of 2 May 2023 is known to its users by the next day's date.
    if (data == QDate(2023, 5, 2))
        data = QDate(2023, 5, 3);
    return DataInTesto(data.day(), data.month(), data.year());
}

QString DataVersioneProgramma()
{
    // The date shown is the last modification of the running executable.
    return dataVersioneFile(QCoreApplication::applicationFilePath());
}

QString SuffissoEseguibileAggiornamento()
{
    return u".exe"_s;
}

}  // namespace base
