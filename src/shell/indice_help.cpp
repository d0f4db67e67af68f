/*
 * Keeps the help manual's index as a flat list of entries in tree order, where each entry's depth
 * alone decides its parent, beside a table of links indexed by entry number. LeggiIndiceHelp and
 * RigheIndiceHelp turn lines into that structure and back, and the editing routines keep tree
 * order by finding subtree and sibling ends from depths alone. The second half finds the manual's
 * HTML folder and its pages, preferring the Altri folder's copy for viewing. A topic whose page is
 * missing is logged before the start page is shown instead. The viewer's state lives in one
 * function-local object.
 */
#include "shell/indice_help.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

int livelloRiga(const QString& riga)
{
    // Tabs and blanks count alike, one level each: "\t\t12|Titolo|p.html" has depth 2.
    int n = 0;
    while (n < riga.size() && (riga.at(n) == u'\t' || riga.at(n) == u' '))
        ++n;
    return n;
}

bool numeroValido(int numero)
{
    // This is also the bound of LinkHelpTab, which has MaxLinkHelp + 1 elements, so a number that
    // passes here can index it.
    return numero >= 1 && numero <= MaxLinkHelp;
}

// One past the last sub-entry of entry i.
int fineSottoalbero(const IndiceHelp& indice, int i)
{
    const int n = static_cast<int>(indice.voci.size());
    int j = i + 1;
    // Stops at the first entry not deeper than entry i: with depths 0,1,2,1,0 and i = 1 it passes
    // position 2 and returns 3.
    while (j < n && indice.voci[j].livello > indice.voci[i].livello)
        ++j;
    return j;
}

// One past the last sibling of entry i and its sub-entries.
int fineFratelli(const IndiceHelp& indice, int i)
{
    const int n = static_cast<int>(indice.voci.size());
    int j = i + 1;
    // Unlike fineSottoalbero it also passes later siblings and stops only at a shallower entry:
    // with depths 0,1,2,1,0 and i = 1 it returns 4.
    while (j < n && indice.voci[j].livello >= indice.voci[i].livello)
        ++j;
    return j;
}

bool posizioneValida(const IndiceHelp& indice, int i)
{
    return i >= 0 && i < static_cast<int>(indice.voci.size());
}

QString pulito(const QString& testo)
{
    const QString t = testo.trimmed();
    // A blank title or link is kept as LinkVuotoHelp(), which LinkApribile refuses, so the entry
    // stays listed but opens nothing.
    return t.isEmpty() ? LinkVuotoHelp() : t;
}

// A manual name as a relative path; empty when it is absolute or climbs out of the folder.
QString nomeNelManuale(const QString& nome)
{
    const QString interno = platform::toInternalPath(nome);
    // Absolute names, including any form QDir recognises as absolute, are refused so a name can
    // only point inside the manual's folder.
    if (interno.isEmpty() || interno.startsWith(u'/') || QDir::isAbsolutePath(interno))
        return {};
    const QStringList parti = interno.split(u'/', Qt::SkipEmptyParts);
    // Any ".." part is refused; empty parts are dropped, so "a//b.html" becomes "a/b.html".
    if (parti.contains(u".."_s))
        return {};
    return parti.join(u'/');
}

QString cartellaConBarra(const QString& cartella)
{
    // Callers append file names straight after the folder, so it must end with '/'.
    return cartella.endsWith(u'/') ? cartella : cartella + u'/';
}

}  // namespace

QString LinkVuotoHelp()
{
    return u"  ...  "_s;
}

QString TestoLink(const IndiceHelp& indice, int numero)
{
    // Numbers outside 1..MaxLinkHelp, including the 0 an unreadable number gives, produce the
    // error text, which RigheIndiceHelp then saves as the link and LinkApribile refuses.
    if (numeroValido(numero))
        return indice.LinkHelpTab[numero];
    return u">>Err:"_s + QString::number(numero);
}

bool LinkApribile(const QString& testo)
{
    return testo != LinkVuotoHelp() && !testo.trimmed().isEmpty() && !testo.contains(u">>Err:"_s);
}

IndiceHelp LeggiIndiceHelp(const QStringList& righe)
{
    IndiceHelp indice;
    int precedente = -1;
    for (const QString& riga : righe) {
        const int spazi = livelloRiga(riga);
        VoceIndiceHelp voce;
        // precedente starts at -1, so the first line is always level 0, and each later line is
        // capped one below the line before: indents 0, 3, 1 give levels 0, 1, 1.
        voce.livello = std::min(spazi, precedente + 1);
        precedente = voce.livello;
        QString resto = riga.mid(spazi);
        // The number and title fields are taken from the front of resto in turn; what remains
        // afterwards is the entry's link.
        voce.numero = base::TestoInIntero(base::EstraiCampoBarra(resto));
        voce.titolo = base::EstraiCampoBarra(resto);
        // An entry with an invalid number keeps its place in the tree but its link is dropped; a
        // number repeated on a later line takes that line's link.
        if (numeroValido(voce.numero))
            indice.LinkHelpTab[voce.numero] = resto;
        indice.voci.push_back(std::move(voce));
    }
    return indice;
}

QStringList RigheIndiceHelp(const IndiceHelp& indice)
{
    QStringList righe;
    righe.reserve(static_cast<qsizetype>(indice.voci.size()));
    for (const VoceIndiceHelp& v : indice.voci) {
        // Depth is written as tabs only, so blank indents read by LeggiIndiceHelp come back as
        // tabs after a save.
        righe.append(QString(v.livello, u'\t') + QString::number(v.numero) + u'|' + v.titolo +
                     u'|' + TestoLink(indice, v.numero));
    }
    return righe;
}

platform::Result CaricaIndiceHelp(const QString& percorso, IndiceHelp& indice)
{
    // Cleared first, so a failed read leaves an empty index rather than whatever the caller held.
    indice = {};
    QStringList righe;
    const platform::Result letto = platform::readTextLines(percorso, righe);
    if (letto.ok)
        indice = LeggiIndiceHelp(righe);
    return letto;
}

platform::Result SalvaIndiceHelp(const QString& percorso, const IndiceHelp& indice)
{
    return platform::writeTextLines(percorso, RigheIndiceHelp(indice));
}

int NuovoNumeroLink(const IndiceHelp& indice)
{
    std::vector<bool> preso(MaxLinkHelp + 1, false);
    for (const VoceIndiceHelp& v : indice.voci) {
        if (numeroValido(v.numero))
            preso[v.numero] = true;
    }
    for (int n = 1; n <= MaxLinkHelp; ++n) {
        // A number counts as free only when no entry carries it and its link slot is empty, so a
        // link stored for a number no entry carries still blocks that number.
        if (!preso[n] && indice.LinkHelpTab[n].isEmpty())
            return n;
    }
    return 0;
}

bool ImpostaLink(IndiceHelp& indice, int voce, const QString& nome, const QString& link)
{
    if (!posizioneValida(indice, voce))
        return false;
    VoceIndiceHelp& v = indice.voci[voce];
    // The title is set before a number is sought, so it changes even when the call then fails for
    // lack of a free number.
    v.titolo = pulito(nome);
    if (!numeroValido(v.numero)) {
        const int nuovo = NuovoNumeroLink(indice);
        if (nuovo == 0)
            return false;
        v.numero = nuovo;
    }
    indice.LinkHelpTab[v.numero] = pulito(link);
    return true;
}

bool ImpostaTitolo(IndiceHelp& indice, int voce, const QString& titolo)
{
    if (!posizioneValida(indice, voce))
        return false;
    const QString nuovo = pulito(titolo);
    // Compared after cleaning, so a change only in surrounding blanks reports no change.
    if (indice.voci[voce].titolo == nuovo)
        return false;
    indice.voci[voce].titolo = nuovo;
    return true;
}

int InserisciGruppo(IndiceHelp& indice, int selezionata, int numero, const QString& titolo)
{
    // Level 0 and the end of the list hold unless selezionata names an entry; unlike
    // ImpostaTitolo, titolo is stored as given.
    VoceIndiceHelp v{0, numero, titolo};
    int dove = static_cast<int>(indice.voci.size());
    if (posizioneValida(indice, selezionata)) {
        v.livello = indice.voci[selezionata].livello;
        // Goes after the selected entry's later siblings and their subtrees, that is, as the last
        // entry under the same parent.
        dove = fineFratelli(indice, selezionata);
    }
    indice.voci.insert(indice.voci.begin() + dove, v);
    return dove;
}

int InserisciSottogruppo(IndiceHelp& indice, int selezionata, int numero, const QString& titolo)
{
    if (!posizioneValida(indice, selezionata))
        return InserisciGruppo(indice, selezionata, numero, titolo);
    const VoceIndiceHelp v{indice.voci[selezionata].livello + 1, numero, titolo};
    // After the whole subtree, so it becomes the last child: with depths 0,1,1,0 and selezionata 0
    // it lands at 3 with depth 1.
    const int dove = fineSottoalbero(indice, selezionata);
    indice.voci.insert(indice.voci.begin() + dove, v);
    return dove;
}

int SpostaVoceIndice(IndiceHelp& indice, int trascinata, int destinazione)
{
    if (!posizioneValida(indice, trascinata) || !posizioneValida(indice, destinazione) ||
        trascinata == destinazione)
        return -1;
    const int fine = fineSottoalbero(indice, trascinata);
    // A target inside the dragged subtree would be erased together with it.
    if (destinazione > trascinata && destinazione < fine)
        return -1;
    const int da = indice.voci[trascinata].livello;
    const int a = indice.voci[destinazione].livello;
    if (std::abs(da - a) > 1)
        return -1;

    std::vector<VoceIndiceHelp> blocco(indice.voci.begin() + trascinata,
                                       indice.voci.begin() + fine);
    // Dragged entry one level shallower than the target: the whole block is deepened by one so it
    // sits at the target's depth, just before it.
    if (da == a - 1) {
        for (VoceIndiceHelp& v : blocco)
            ++v.livello;
    }
    indice.voci.erase(indice.voci.begin() + trascinata, indice.voci.begin() + fine);
    // Removing the block shifts later positions left by its size: with depths 0,1,0,0, dragging 0
    // (a block of 2) onto 3 gives bersaglio 1, which is still the old entry 3.
    int bersaglio = destinazione > trascinata ? destinazione - (fine - trascinata) : destinazione;
    // Dragged entry one level deeper than the target: it goes after the target's subtree at
    // unchanged depth, becoming its last child; otherwise it goes just before the target.
    const int dove = da == a + 1 ? fineSottoalbero(indice, bersaglio) : bersaglio;
    indice.voci.insert(indice.voci.begin() + dove, blocco.begin(), blocco.end());
    return dove;
}

StatoHelpHtml& statoHelpHtml()
{
    // The routine given to StateReset assigns a default state to the same object this function
    // returns.
    static const platform::StateReset reset{[] { statoHelpHtml() = {}; }};
    static StatoHelpHtml s;
    return s;
}

QString CartellaManualeProgramma()
{
    // A folder set in the state wins over searching beside the program.
    const QString propria = statoHelpHtml().cartellaManualeProgramma;
    if (!propria.isEmpty())
        return cartellaConBarra(propria);
    const QString programma = base::cartelle().CartellaProgramma;
    if (programma.isEmpty())
        return {};
    // cleanPath resolves the "..", so a program in /opt/pn/bin with only the share folder gives
    // /opt/pn/share/primanota/help/.
    for (const QString& c : {programma + u"/help"_s, programma + u"/../share/primanota/help"_s}) {
        if (QFileInfo(c).isDir())
            return cartellaConBarra(QDir::cleanPath(c));
    }
    return {};
}

QString CartellaManualeHtml(bool modifica)
{
    const QString altri = platform::findExistingPath(base::PercorsoAltri(u"Manuale/"_s));
    const QString programma = CartellaManualeProgramma();
    if (modifica)
        return programma.isEmpty() ? cartellaConBarra(altri) : programma;
    // Editing uses the program's own manual; viewing prefers the Altri copy, but only when its
    // start page is there.
    if (programma.isEmpty() ||
        platform::existsNoCase(cartellaConBarra(altri) + PaginaInizialeHelp()))
        return cartellaConBarra(altri);
    return programma;
}

QString PercorsoManualeHtml(const QString& nome, bool modifica)
{
    const QString relativo = nomeNelManuale(nome);
    // An unsafe name gives an empty path, which FilePaginaManuale treats as a missing page.
    if (relativo.isEmpty())
        return {};
    return platform::findExistingPath(CartellaManualeHtml(modifica) + relativo);
}

QString PaginaInizialeHelp()
{
    return u"introduzione.html"_s;
}

QString PaginaArgomento(const QString& argomento)
{
    if (argomento.trimmed().isEmpty())
        return {};
    return base::AggiungiEstensione(argomento, u"html"_s);
}

platform::Result RegistraArgomentoMancante(const QString& argomento, const QDateTime& quando)
{
    // Each line is the time as dd/MM/yyyy HH:mm:ss, then " -> " and the topic; the result tells
    // whether the append worked.
    return platform::appendTextLine(
        platform::findExistingPath(base::PercorsoSys(u"Arg_Help.dat"_s)),
        quando.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u" -> "_s + argomento);
}

QString FilePaginaManuale(const QString& pagina, bool modifica, const QDateTime& quando,
                          bool* mancante)
{
    const QString percorso = PercorsoManualeHtml(pagina, modifica);
    // A directory of that name does not count as the page.
    const bool trovata = !percorso.isEmpty() && QFileInfo(percorso).isFile();
    if (mancante)
        *mancante = !trovata;
    if (trovata)
        return percorso;
    // A log that cannot be written does not stop the manual from opening.
    (void)RegistraArgomentoMancante(pagina, quando);
    // The start page is looked up in the same mode; whether it exists is not checked here.
    return PercorsoManualeHtml(PaginaInizialeHelp(), modifica);
}

}  // namespace shell
